#include <string>
#include <vector>

#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/AlliedController.h"
#include "enemies/BatEnemyController.h"
#include "enemies/BomberEnemy.h"
#include "enemies/DoctorEnemy.h"
#include "enemies/EnemyLocker.h"
#include "enemies/FogTrap.h"
#include "enemies/GunEnemyController.h"
#include "enemies/KnifeEnemyController.h"
#include "enemies/MinesEnemy.h"
#include "enemies/TrapController.h"
#include "enemies/TrapEnemy.h"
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
constexpr int kCharacterOrder = 5;
constexpr int kMarkerOrder = 8;
constexpr int kEffectOrder = 9;

// What every enemy and ally carries: tag, layer, body, picture, stun counter with its stars,
// and the animation with its "Attack" trigger.
void Character(GameObject& o, const char* tag, int layer, const char* sprite) {
    o.tag = tag;
    o.layer = layer;
    o.collider = Collider::Circle(kBodyRadius);
    o.body = true;
    o.AddComponent<SpriteRenderer>(sprite, "Board", kCharacterOrder);
    ParticleEffect& stars = o.AddComponent<ParticleEffect>("stars", 1.0f, true);
    EnemyLocker& locker = o.AddComponent<EnemyLocker>();
    locker.starsParticles = &stars;
    Animator& a = o.AddComponent<Animator>();
    a.AddState("Idle", 0.8f, true);
    a.AddState("Attack", 0.4f, false, "Idle");
    a.AddTriggerTransition("", "Attack", "Attack");
}

// An attack marker, hidden until an attack shows it.
ObjectRef Marker(GameObject& owner, Vec3 at, const char* sprite) {
    GameObject& m = owner.world().CreateObject("cursor", at, owner.handle());
    m.AddComponent<SpriteRenderer>(sprite, "Board", kMarkerOrder);
    m.SetActive(false);
    return ObjectRef(&m);
}

// One marker on each cell a line of fire can reach: the four directions up to `reach`.
std::vector<ObjectRef> MarkerSet(GameObject& owner, int reach) {
    std::vector<ObjectRef> set;
    Vec3 p = owner.position();
    for (Cell step : {kLeft, kUp, kRight, kDown})
        for (int k = 1; k <= reach; ++k) {
            Vec3 at{p.x + static_cast<float>(step.x * k), p.y + static_cast<float>(step.y * k),
                    0.0f};
            set.push_back(Marker(owner, at, "cursor_fire"));
        }
    return set;
}

// A short-lived effect: plays at once and goes by itself.
Template Effect(const char* name, const char* sprite, const char* kind, float seconds) {
    return {name, [sprite, kind, seconds](GameObject& o) {
                o.AddComponent<SpriteRenderer>(sprite, "Board", kEffectOrder);
                ParticleEffect& p = o.AddComponent<ParticleEffect>(kind, seconds, false);
                p.playOnAwake = true;
                o.world().Destroy(o.handle(), seconds);
            }};
}

template <class Clamped>
void SetClampedLayers(Clamped& c) {
    c.enemyLayer = LayerSets::enemy;
    c.wallLayer = LayerSets::wall;
    c.alliedLayer = LayerSets::allied;
}

Template Knife() {
    return {"KnifeEnemy", [](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, "enemy_knife");
                auto& c = o.AddComponent<KnifeEnemyController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
                c.cursor = Marker(o, o.position(), "cursor_hit");
            }};
}

Template Gun(const char* name, const char* sprite, int attackDistance) {
    return {name, [sprite, attackDistance](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, sprite);
                auto& c = o.AddComponent<GunEnemyController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
                c.attackDistance = attackDistance;
                c.cursors = MarkerSet(o, attackDistance);
            }};
}

Template Bomber() {
    return {"BomberEnemy", [](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, "enemy_bomber");
                auto& c = o.AddComponent<BomberEnemy>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
                c.attackDistance = SceneSettings::bomberAttackDistance;
                c.cursors = MarkerSet(o, SceneSettings::bomberAttackDistance);
                c.bombTemplate = Templates().bomb;
            }};
}

Template Doctor() {
    return {"DoctorEnemy", [](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, "enemy_doctor");
                auto& c = o.AddComponent<DoctorEnemy>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
            }};
}

Template Bat() {
    return {"BatEnemy", [](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, "enemy_bat");
                auto& c = o.AddComponent<BatEnemyController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                c.enemyMask = LayerSets::enemy;
                c.alliedMask = LayerSets::allied;
                c.explosion = Templates().hitEffect;
                c.cursor = Marker(o, o.position(), "cursor_hit");
            }};
}

Template MineLayer() {
    return {"MinesEnemy", [](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, "enemy_mines");
                auto& c = o.AddComponent<MinesEnemy>();
                c.enemySpeed = SceneSettings::enemySpeed;
                c.enemyMask = LayerSets::enemy;
                c.wallMask = LayerSets::wall;
                c.minesMask = LayerSets::mine;
                c.alliedMask = LayerSets::allied;
                c.mineTemplate = Templates().mine;
            }};
}

Template TrapLayer() {
    return {"TrapEnemy", [](GameObject& o) {
                Character(o, Tags::Enemy, Layers::Enemy, "enemy_trap");
                auto& c = o.AddComponent<TrapEnemy>();
                c.enemySpeed = SceneSettings::enemySpeed;
                c.enemyMask = LayerSets::enemy;
                c.wallMask = LayerSets::wall;
                c.trapMask = LayerSets::trap;
                c.alliedMask = LayerSets::allied;
                c.trapTemplate = Templates().trap;  // the hole trap
                c.explosion = Templates().trapPlaceEffect;
            }};
}

Template Ally() {
    return {"Ally", [](GameObject& o) {
                Character(o, Tags::Allied, Layers::Allied, "ally");
                auto& c = o.AddComponent<AlliedController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                c.enemyMask = LayerSets::enemy;
                c.playerMask = LayerSets::player;
                c.wallMask = LayerSets::wall;
                c.explosion = Templates().hitEffect;
                c.cursor = Marker(o, o.position(), "cursor_hit");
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
    t.knifeEnemy = Knife();
    t.gunEnemy = Gun("GunEnemy", "enemy_gun", SceneSettings::gunAttackDistance);
    t.shotGunEnemy = Gun("ShotGunEnemy", "enemy_shotgun", SceneSettings::shotGunAttackDistance);
    t.rifleEnemy = Gun("RifleEnemy", "enemy_rifle", SceneSettings::rifleAttackDistance);
    t.bomberEnemy = Bomber();
    t.doctorEnemy = Doctor();
    t.batEnemy = Bat();
    t.minesEnemy = MineLayer();
    t.trapEnemy = TrapLayer();
    t.ally = Ally();
    t.trap = HoleTrap();
    t.fogTrap = FogTrapTemplate();
    t.bloodEffect = Effect("BloodEffect", "effect_blood", "blood", 0.6f);
    t.hitEffect = Effect("HitEffect", "effect_hit", "hit", 0.5f);
    t.trapPlaceEffect = Effect("TrapPlaceEffect", "effect_trap_place", "trapPlace", 0.5f);
}

}  // namespace zarvik
