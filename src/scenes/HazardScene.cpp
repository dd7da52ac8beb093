#include "core/Layers.h"
#include "core/Tags.h"
#include "flow/ScoreManager.h"
#include "hazards/BombExplosion.h"
#include "hazards/BombScript.h"
#include "hazards/MineScript.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"
#include "ui/LeaderBoardManager.h"

namespace zarvik {

namespace {
constexpr float kHazardRadius = 0.3f;
constexpr float kEffectLife = 0.5f;  // a hit effect's stay
constexpr int kHazardOrder = 3;      // on the floor, under the characters
constexpr int kBlastOrder = 20;      // over everything on the board

Template Bomb() {
    return {"Bomb", [](GameObject& o) {
                o.tag = Tags::Bomb;
                o.layer = Layers::Bomb;
                o.collider = Collider::Circle(kHazardRadius);
                o.AddComponent<SpriteRenderer>("bomb", "Board", kHazardOrder);
                auto& b = o.AddComponent<BombScript>();
                b.speed = SceneSettings::bombSpeed;
                b.explosion = Templates().bombExplosion;
            }};
}

// A blast cell striking the given kinds.
Template Blast(const char* name, LayerMask players, LayerMask mines) {
    return {name, [players, mines](GameObject& o) {
                o.AddComponent<SpriteRenderer>("blast", "Board", kBlastOrder);
                auto& e = o.AddComponent<BombExplosion>();
                e.enemyLayer = LayerSets::enemy;
                e.wallLayer = LayerSets::wall;
                e.alliedLayer = LayerSets::allied;
                e.playerLayer = players;
                e.minesLayer = mines;
                e.gunExplosion = Templates().gunExplosion;
            }};
}

Template Mine() {
    return {"Mine", [](GameObject& o) {
                o.tag = Tags::Mine;
                o.layer = Layers::Mine;
                o.collider = Collider::Circle(kHazardRadius);
                o.AddComponent<SpriteRenderer>("mine", "Board", kHazardOrder);
                auto& m = o.AddComponent<MineScript>();
                m.speed = SceneSettings::bombSpeed;
                m.enemyMask = LayerSets::enemy;
                m.playerMask = LayerSets::player;
                m.alliedMask = LayerSets::allied;
                // The mine's own blast takes the enemy or ally standing on it. The mine has hit
                // the prisoner itself, so its blast leaves him alone (one hit, not two), and it
                // leaves the mine to go 0.5 s after firing.
                m.explosion = Blast("MineExplosion", LayerMask{}, LayerMask{});
            }};
}

Template GunExplosion() {
    return {"GunExplosion", [](GameObject& o) {
                o.AddComponent<SpriteRenderer>("blast_hit", "Board", kBlastOrder + 1);
                auto& p = o.AddComponent<ParticleEffect>("explosion", kEffectLife, false);
                p.playOnAwake = true;
                o.world().Destroy(o.handle(), kEffectLife);
            }};
}
}  // namespace

void AddHazardTemplates(SceneTemplates& t) {
    t.Of(Objects::bomb) = Bomb();
    t.Of(Objects::mine) = Mine();
    t.bombExplosion = Blast("BombExplosion", LayerSets::player, LayerSets::mine);
    t.gunExplosion = GunExplosion();
}

void BuildRecordsPart(World& w, SceneRefs& r) {
    GameObject& score = w.CreateObject("ScoreManager");
    score.AddComponent<ScoreManager>();
    r.scoreManager = &score;

    GameObject& medals = w.CreateObject("LeaderBoardManager");
    // Switched off while its setting is made, as a scene editor holds it.
    medals.SetActive(false);
    auto& lb = medals.AddComponent<LeaderBoardManager>();
    lb.showLeaderBoardBtn = r.showLeaderBoardBtn;
    medals.SetActive(true);
    r.leaderBoardManager = &medals;
}

}  // namespace zarvik
