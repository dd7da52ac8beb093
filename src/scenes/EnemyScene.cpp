#include "core/BoardKinds.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/EnemyTemplates.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"

namespace zarvik {

namespace {

constexpr int kEffectOrder = 9;

// A short-lived effect: plays at once and goes by itself.
Template Effect(const char* name, const char* sprite, const char* kind, float seconds) {
    // The recipe keeps the bare sprite and kind pointers and runs later, so callers must pass
    // string literals or other text that outlives the template.
    return {name, [sprite, kind, seconds](GameObject& o) {
                o.AddComponent<SpriteRenderer>(sprite, "Board", kEffectOrder);
                ParticleEffect& p = o.AddComponent<ParticleEffect>(kind, seconds, false);
                p.playOnAwake = true;
                // The same duration drives the effect and the removal, so changing one argument
                // keeps both in step.
                o.world().Destroy(o.handle(), seconds);
            }};
}

}  // namespace

void AddEnemyTemplates(SceneTemplates& t) {
    // Every kind that takes turns, from its row and its own code, and the traps.
    MakeEnemyTemplates(t, {SceneSettings::enemySpeed, &t, &t.hitEffect, &t.bloodEffect, &t.trapPlaceEffect});
    t.bloodEffect = Effect("BloodEffect", "effect_blood", "blood", 0.6f);
    t.hitEffect = Effect("HitEffect", "effect_hit", "hit", 0.5f);
    t.trapPlaceEffect = Effect("TrapPlaceEffect", "effect_trap_place", "trapPlace", 0.5f);
}

}  // namespace zarvik
