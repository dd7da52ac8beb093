#include "core/BoardKinds.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/CharacterTemplates.h"
#include "enemies/FogTrap.h"
#include "enemies/TrapController.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"

namespace zarvik {

namespace {

constexpr float kBodyRadius = 0.3f;
constexpr int kTrapOrder = 1;
constexpr int kEffectOrder = 9;

// A short-lived effect: plays at once and goes by itself.
Template Effect(const char* name, const char* sprite, const char* kind, float seconds) {
    return {name, [sprite, kind, seconds](GameObject& o) {
                o.AddComponent<SpriteRenderer>(sprite, "Board", kEffectOrder);
                ParticleEffect& p = o.AddComponent<ParticleEffect>(kind, seconds, false);
                p.playOnAwake = true;
                o.world().Destroy(o.handle(), seconds);
            }};
}

Template HoleTrap() {
    return {"Trap", [](GameObject& o) {
                o.tag = Tags::Trap;
                o.layer = Layers::Trap;
                o.collider = Collider::Circle(kBodyRadius);
                o.AddComponent<SpriteRenderer>("trap", "Board", kTrapOrder);
                auto& t = o.AddComponent<TrapController>();
                t.enemyMask = LayerSets::enemy;
                t.playerMask = LayerSets::player;
            }};
}

Template FogTrapTemplate() {
    return {"FogTrap", [](GameObject& o) {
                o.tag = Tags::FogTrap;
                o.layer = Layers::FogTrap;
                o.collider = Collider::Circle(kBodyRadius);
                o.AddComponent<SpriteRenderer>("fog_trap", "Board", kTrapOrder);
                auto& t = o.AddComponent<FogTrap>();
                t.enemyMask = LayerSets::enemy;
                t.playerMask = LayerSets::player;
                t.alliedMask = LayerSets::allied;
                t.bloodEffect = Templates().bloodEffect;
            }};
}

}  // namespace

void AddEnemyTemplates(SceneTemplates& t) {
    // Every kind that takes turns, from its row and its own code.
    MakeCharacterTemplates(t, {SceneSettings::enemySpeed, &t, &t.hitEffect, &t.trapPlaceEffect});
    t.Of(Objects::trap) = HoleTrap();
    t.Of(Objects::fogTrap) = FogTrapTemplate();
    t.bloodEffect = Effect("BloodEffect", "effect_blood", "blood", 0.6f);
    t.hitEffect = Effect("HitEffect", "effect_hit", "hit", 0.5f);
    t.trapPlaceEffect = Effect("TrapPlaceEffect", "effect_trap_place", "trapPlace", 0.5f);
}

}  // namespace zarvik
