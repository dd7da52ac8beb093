#include "hazards/HazardTemplates.h"

#include "core/Layers.h"
#include "hazards/BombExplosion.h"
#include "hazards/BombScript.h"
#include "hazards/MineScript.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

namespace {
constexpr float kHazardRadius = 0.3f;
constexpr int kHazardOrder = 3;  // on the floor, under the characters
constexpr int kBlastOrder = 20;  // over everything on the board

// A blast cell striking the given kinds.
Template Blast(const char* name, LayerMask players, LayerMask mines, const HazardSetup& setup) {
    return {name, [players, mines, setup](GameObject& o) {
                o.AddComponent<SpriteRenderer>("blast", "Board", kBlastOrder);
                auto& e = o.AddComponent<BombExplosion>();
                e.enemyLayer = LayerSets::enemy;
                e.wallLayer = LayerSets::wall;
                e.alliedLayer = LayerSets::allied;
                e.playerLayer = players;
                e.minesLayer = mines;
                e.gunExplosion = *setup.gunExplosion;
            }};
}

// A bomb or a mine lies on the floor: its row's tag and picture, its layer, a body.
void HazardBody(GameObject& o, const BoardKind& kind, int layer) {
    o.tag = kind.tag;
    o.layer = layer;
    o.collider = Collider::Circle(kHazardRadius);
    o.AddComponent<SpriteRenderer>(kind.sprite, "Board", kHazardOrder);
}

Template Bomb(const Template* blast, const HazardSetup& setup) {
    return {Kind(Objects::bomb).name, [blast, setup](GameObject& o) {
                HazardBody(o, Kind(Objects::bomb), Layers::Bomb);
                auto& b = o.AddComponent<BombScript>();
                b.speed = setup.speed;
                b.explosion = *blast;
            }};
}

Template Mine(const HazardSetup& setup) {
    return {Kind(Objects::mine).name, [setup](GameObject& o) {
                HazardBody(o, Kind(Objects::mine), Layers::Mine);
                auto& m = o.AddComponent<MineScript>();
                m.speed = setup.speed;
                m.enemyMask = LayerSets::enemy;
                m.playerMask = LayerSets::player;
                m.alliedMask = LayerSets::allied;
                // The mine's own blast takes the enemy or ally standing on it. The mine has hit
                // the prisoner itself, so its blast leaves him alone (one hit, not two), and it
                // leaves the mine to go 0.5 s after firing.
                m.explosion = Blast("MineExplosion", LayerMask{}, LayerMask{}, setup);
            }};
}
}  // namespace

void MakeHazardTemplates(KindTemplates& into, Template& bombBlast, const HazardSetup& setup) {
    into.Of(Objects::bomb) = Bomb(&bombBlast, setup);
    into.Of(Objects::mine) = Mine(setup);
    bombBlast = Blast("BombExplosion", LayerSets::player, LayerSets::mine, setup);
}

}  // namespace zarvik
