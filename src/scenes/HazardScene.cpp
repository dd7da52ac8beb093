/*
 * Supplies the hazard templates and the score and leader board objects of a scene. The templates
 * are recipes stored in SceneTemplates, while BuildRecordsPart creates its objects at once and
 * leaves pointers to them in SceneRefs.
 */
#include "core/Layers.h"
#include "core/Tags.h"
#include "flow/ScoreManager.h"
#include "hazards/HazardTemplates.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"
#include "ui/LeaderBoardManager.h"

namespace zarvik {

namespace {
constexpr float kEffectLife = 0.5f;  // a hit effect's stay
constexpr int kBlastOrder = 20;      // over everything on the board

Template GunExplosion() {
    return {"GunExplosion", [](GameObject& o) {
                o.AddComponent<SpriteRenderer>("blast_hit", "Board", kBlastOrder + 1);
                auto& p = o.AddComponent<ParticleEffect>("explosion", kEffectLife, false);
                p.playOnAwake = true;
                // Goes after the same 0.5 seconds the particles are given, so the spawner need not
                // remove it.
                o.world().Destroy(o.handle(), kEffectLife);
            }};
}
}  // namespace

void AddHazardTemplates(SceneTemplates& t) {
    // Takes the address of t.gunExplosion before the next line fills it; a read through that
    // pointer gives the finished template only after that assignment.
    MakeHazardTemplates(t, t.bombExplosion, {SceneSettings::bombSpeed, &t.gunExplosion});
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
    // The button must already be in r when this runs.
    lb.showLeaderBoardBtn = r.showLeaderBoardBtn;
    medals.SetActive(true);
    r.leaderBoardManager = &medals;
}

}  // namespace zarvik
