/*
 * Defines how enemies, the ally, traps and short effects are assembled, as templates that pair a
 * name with a recipe run on a new object. A character's recipe first calls Character for the parts
 * all of them share, then adds its own controller and fills in speed, layer masks, markers and
 * other templates. Recipes look up those other templates through Templates() when they run, not
 * when they are defined. The shared set must therefore be complete before the first object is
 * built, but the order in which it is filled does not matter.
 */
#include <string>
#include <vector>

#include "core/BoardKinds.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/AlliedController.h"
#include "enemies/BatEnemyController.h"
#include "enemies/BomberEnemy.h"
#include "enemies/DoctorEnemy.h"
#include "enemies/EnemyLocker.h"
#include "enemies/FogTrap.h"
#include "enemies/GunEnemyController.h"
#include "enemies/HazardLayer.h"
#include "enemies/KnifeEnemyController.h"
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
// Drawing orders within "Board", higher on top: a character covers the trap it stands on, a marker
// covers the character, and an effect covers them all.
constexpr int kTrapOrder = 1;
constexpr int kCharacterOrder = 5;
constexpr int kMarkerOrder = 8;
constexpr int kEffectOrder = 9;

// What every enemy and ally carries: its kind's tag and picture, its layer, body, stun counter
// with its stars, and the animation with its "Attack" trigger.
void Character(GameObject& o, const BoardKind& kind) {
    o.tag = kind.tag;
    // The layer follows the kind's enemy flag, so the enemy and allied masks given to the
    // controllers tell the two sides apart.
    o.layer = kind.enemy ? Layers::Enemy : Layers::Allied;
    o.collider = Collider::Circle(kBodyRadius);
    o.body = true;
    o.AddComponent<SpriteRenderer>(kind.sprite, "Board", kCharacterOrder);
    ParticleEffect& stars = o.AddComponent<ParticleEffect>("stars", 1.0f, true);
    EnemyLocker& locker = o.AddComponent<EnemyLocker>();
    // The locker works on the stars of its own object, so the effect has to be added first.
    locker.starsParticles = &stars;
    Animator& a = o.AddComponent<Animator>();
    a.AddState("Idle", 0.8f, true);
    a.AddState("Attack", 0.4f, false, "Idle");
    // The last two arguments are different things with one name: the trigger, then the state it
    // starts.
    a.AddTriggerTransition("", "Attack", "Attack");
}

// An attack marker, hidden until an attack shows it.
ObjectRef Marker(GameObject& owner, Vec3 at, const char* sprite) {
    // The marker is a child of its owner, and all markers share one name, so code should reach
    // them through the returned reference rather than by name.
    GameObject& m = owner.world().CreateObject("cursor", at, owner.handle());
    m.AddComponent<SpriteRenderer>(sprite, "Board", kMarkerOrder);
    m.SetActive(false);
    return ObjectRef(&m);
}

// One marker on each cell a line of fire can reach: the four directions up to `reach`.
std::vector<ObjectRef> MarkerSet(GameObject& owner, int reach) {
    std::vector<ObjectRef> set;
    Vec3 p = owner.position();
    // The order is by direction, nearest cell first within each. With a reach of 3 the set holds
    // 12 markers, and the second cell to the right is at index 2 * 3 + 1 = 7. A reach of 0 gives
    // an empty set.
    for (Cell step : {kLeft, kUp, kRight, kDown})
        for (int k = 1; k <= reach; ++k) {
            // Counted from where the owner stands when it is built: from (4, 2), a step of (1, 0)
            // with k = 2 gives (6, 2).
            Vec3 at{p.x + static_cast<float>(step.x * k), p.y + static_cast<float>(step.y * k),
                    0.0f};
            set.push_back(Marker(owner, at, "cursor_fire"));
        }
    return set;
}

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

// A template because it needs only three fields with these names, not a common base class.
// Controllers whose fields are called enemyMask and so on set them in their own recipes.
template <class Clamped>
void SetClampedLayers(Clamped& c) {
    c.enemyLayer = LayerSets::enemy;
    c.wallLayer = LayerSets::wall;
    c.alliedLayer = LayerSets::allied;
}

Template Knife() {
    return {Kind(Objects::knifeEnemy).name, [](GameObject& o) {
                Character(o, Kind(Objects::knifeEnemy));
                auto& c = o.AddComponent<KnifeEnemyController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
                // A single marker, created on the enemy's own cell, where the shooters get a whole
                // set.
                c.cursor = Marker(o, o.position(), "cursor_hit");
            }};
}

// The gun, the shotgun and the rifle: one controller, their kind's reach.
Template Gun(Objects code) {
    return {Kind(code).name, [code](GameObject& o) {
                const BoardKind& kind = Kind(code);
                Character(o, kind);
                auto& c = o.AddComponent<GunEnemyController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
                // Distance and markers come from the same reach, so the cells marked match the
                // cells the controller is told it can attack.
                c.attackDistance = kind.reach;
                c.cursors = MarkerSet(o, kind.reach);
            }};
}

Template Bomber() {
    return {Kind(Objects::bomberEnemy).name, [](GameObject& o) {
                Character(o, Kind(Objects::bomberEnemy));
                auto& c = o.AddComponent<BomberEnemy>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
                c.attackDistance = Kind(Objects::bomberEnemy).reach;
                c.cursors = MarkerSet(o, Kind(Objects::bomberEnemy).reach);
                // AddEnemyTemplates does not set the bomb template, so it must have been set by
                // the time a bomber is built.
                c.bombTemplate = Templates().bomb;
            }};
}

Template Doctor() {
    return {Kind(Objects::doctorEnemy).name, [](GameObject& o) {
                Character(o, Kind(Objects::doctorEnemy));
                auto& c = o.AddComponent<DoctorEnemy>();
                c.enemySpeed = SceneSettings::enemySpeed;
                SetClampedLayers(c);
            }};
}

Template Bat() {
    return {Kind(Objects::batEnemy).name, [](GameObject& o) {
                Character(o, Kind(Objects::batEnemy));
                auto& c = o.AddComponent<BatEnemyController>();
                c.enemySpeed = SceneSettings::enemySpeed;
                c.enemyMask = LayerSets::enemy;
                c.alliedMask = LayerSets::allied;
                c.explosion = Templates().hitEffect;
                c.cursor = Marker(o, o.position(), "cursor_hit");
            }};
}

// The mine layer and the trap layer: one controller, their hazard and how they lay it.
HazardLayer& Layer(GameObject& o, Objects code, LayerMask hazardCells, int32_t walksBetween) {
    Character(o, Kind(code));
    auto& c = o.AddComponent<HazardLayer>();
    c.enemySpeed = SceneSettings::enemySpeed;
    c.enemyMask = LayerSets::enemy;
    c.wallMask = LayerSets::wall;
    c.hazardMask = hazardCells;
    c.alliedMask = LayerSets::allied;
    c.walksBetween = walksBetween;
    return c;
}

Template MineLayer() {
    return {Kind(Objects::minesEnemy).name, [](GameObject& o) {
                HazardLayer& c = Layer(o, Objects::minesEnemy, LayerSets::mine, SceneSettings::walksBetweenMines);
                c.throws = true;
                c.hazard = Templates().mine;
            }};
}

Template TrapLayer() {
    return {Kind(Objects::trapEnemy).name, [](GameObject& o) {
                HazardLayer& c = Layer(o, Objects::trapEnemy, LayerSets::trap, SceneSettings::walksBetweenTraps);
                c.facesPlayer = true;
                c.hazard = Templates().trap;  // the hole trap
                // Only the trap layer is given an effect for placing; the mine layer's recipe
                // leaves that field as it is.
                c.placeEffect = Templates().trapPlaceEffect;
            }};
}

Template Ally() {
    return {Kind(Objects::allied).name, [](GameObject& o) {
                Character(o, Kind(Objects::allied));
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
    // Traps do not go through Character, so they get no body, stun counter or animation, only a
    // collider, a picture and their controller.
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
                // Unlike the hole trap, this one is also given the allied mask.
                t.alliedMask = LayerSets::allied;
                t.bloodEffect = Templates().bloodEffect;
            }};
}

}  // namespace

void AddEnemyTemplates(SceneTemplates& t) {
    // Calling these functions only stores recipes; no object is created yet. That is why the trap
    // layer can be set before the trap and the placing effect it uses.
    t.knifeEnemy = Knife();
    t.gunEnemy = Gun(Objects::gunEnemy);
    t.shotGunEnemy = Gun(Objects::shotGunEnemy);
    t.rifleEnemy = Gun(Objects::rifleEnemy);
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
