/*
 * Registers how the prisoner and four short-lived effects are made, then assembles a prisoner
 * whenever his template is run. His builder sets up the controller first, because the helpers that
 * follow hang the body, markers and cloaks on him as children and store references to them in that
 * controller. The shared link is the table behind Templates(): it must be filled before a prisoner
 * is built, since the effects and placed objects he uses are read from it at that moment.
 */
#include "core/Layers.h"
#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "player/BodyController.h"
#include "player/CursorController.h"
#include "player/PlayerController.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"

namespace zarvik {

namespace {
// How long a one-shot effect (hit, puff, flash) stays before it goes.
constexpr float kEffectLife = 0.5f;
// The aim markers reach this far along his row and column: the whole board from any cell.
constexpr int kCursorReach = 9;
// The jump markers cover the square a jump card of reach 2 can land on.
constexpr int kJumpReach = 2;

// The builder keeps only the pointer `kind`, so callers must pass text that outlives the template,
// as the string literals below do.
Template Effect(const char* name, const char* kind) {
    return {name, [kind](GameObject& o) {
                auto& p = o.AddComponent<ParticleEffect>(kind, kEffectLife, false);
                p.playOnAwake = true;
                // The object ends itself after the same half second its particles are given, so
                // whoever creates it need not clean up.
                o.world().Destroy(o.handle(), kEffectLife);
            }};
}

// `at` is based on the prisoner's own position, not an offset from the parent. The child comes
// back switched off, and a caller that wants it seen must switch it on.
GameObject& Child(GameObject& parent, const char* name, Vec3 at) {
    GameObject& c = parent.world().CreateObject(name, at, parent.handle());
    // Switched off while it is set up, as a scene editor holds it.
    c.SetActive(false);
    return c;
}

void AddBody(GameObject& o, PlayerController& pc) {
    Vec3 at = o.position();
    GameObject& body = Child(o, "PrisonerBody", at);
    body.AddComponent<SpriteRenderer>("prisoner", "Board", 10);
    Animator& anim = body.AddComponent<Animator>();
    anim.AddState("Idle");
    anim.AddState("Run", 0.4f, true);
    anim.AddState("Aim");
    // Neither Die nor Surrend names a next state or has a bool transition out, so nothing here
    // leads back to Idle.
    anim.AddState("Die", 0.8f);
    anim.AddState("Surrend", 0.8f);
    anim.AddTriggerTransition("", "Die", "Die");
    anim.AddTriggerTransition("", "Surrend", "Surrend");
    // Run and Aim are joined only through Idle: a running prisoner must first have "Run" cleared
    // before "Aim" can take hold.
    anim.AddBoolTransition("Idle", "Run", true, "Run");
    anim.AddBoolTransition("Run", "Run", false, "Idle");
    anim.AddBoolTransition("Idle", "Aim", true, "Aim");
    anim.AddBoolTransition("Aim", "Aim", false, "Idle");

    GameObject& weapon = Child(body, "PrisonerWeapon", at);
    auto& gunRend = weapon.AddComponent<SpriteRenderer>("", "Board", 11);
    gunRend.size = {0.5f, 0.5f};
    weapon.SetActive(true);

    auto& bc = body.AddComponent<BodyController>();
    bc.gunRend = &gunRend;
    bc.gunExplosion = Templates().muzzleFlash;
    bc.gunHoldOffset = {0.25f, -0.05f, 0};
    bc.gunExplosionPos = {0.5f, 0.0f, 0};
    // Switched on last, once the BodyController has its renderer, flash and offsets.
    body.SetActive(true);
    pc.animator = &anim;
}

void AddCursor(GameObject& o, PlayerController& pc, Vec3 at) {
    GameObject& m = Child(o, "AimMarker", at);
    m.AddComponent<SpriteRenderer>("cursor_walk", "Board", 5);
    m.AddComponent<CursorController>();
    pc.cursors.emplace_back(&m);  // hidden until an aim shows it
}

// Makes 9 x 4 = 36 aim markers, ring by ring, each ring in the order left, up, right, down:
// distance 3 to the right is index 2 * 4 + 2 = 10. None is clipped to the board here, so some lie
// beyond its edge.
void AddMarkers(GameObject& o, PlayerController& pc) {
    Vec3 at = o.position();
    for (int d = 1; d <= kCursorReach; ++d) {
        float f = static_cast<float>(d);
        for (Vec3 step : {Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, -1, 0}}) AddCursor(o, pc, at + step * f);
    }
    // Adds 5 x 5 = 25 jump markers column by column, at index (dx + 2) * 5 + (dy + 2); his own
    // cell is included, at index 12.
    for (int dx = -kJumpReach; dx <= kJumpReach; ++dx) {
        for (int dy = -kJumpReach; dy <= kJumpReach; ++dy) {
            Vec3 p = at + Vec3{static_cast<float>(dx), static_cast<float>(dy), 0};
            GameObject& m = Child(o, "JumpMarker", p);
            m.AddComponent<SpriteRenderer>("cursor_jump", "Board", 5);
            pc.jumpGrid.emplace_back(&m);
        }
    }
}

void AddCloaks(GameObject& o, PlayerController& pc) {
    Vec3 at = o.position();
    GameObject& tovel = Child(o, "InvisibleTovel", at);
    tovel.AddComponent<SpriteRenderer>("invisible_tovel", "Board", 12);
    pc.invisibleTovel = &tovel;

    // The fog of a supply benefit: switched on by the prisoner, it fades and switches itself
    // off, ready to play again.
    GameObject& fog = Child(o, "EyeCardFog", at);
    fog.AddComponent<SpriteRenderer>("eye_card_fog", "Board", 13);
    Animator& a = fog.AddComponent<Animator>();
    a.AddState("Fog", 1.0f, false, "Gone");
    a.AddState("Gone");
    // The event keeps a handle, not a reference, and looks the fog up again, so a fog already
    // destroyed is simply skipped.
    ObjectHandle h = fog.handle();
    a.AddEvent("Gone", 0.0f, "HideFog", [h] {
        GameObject* f = World::current().Get(h);
        if (!f) return;
        // Rewound before it is switched off: left in "Gone", it would have no fade to show the
        // next time.
        if (auto* an = f->GetComponent<Animator>()) an->Play("Fog");
        f->SetActive(false);
    });
    pc.eyeCardFog = &fog;
}

void BuildPrisoner(GameObject& o) {
    o.tag = Tags::Player;
    o.layer = Layers::Player;
    // Markers stand one unit per cell, so a circle 0.6 wide stays inside his cell with 0.2 to
    // spare on each side.
    o.collider = Collider::Circle(0.3f);
    o.body = true;

    auto& pc = o.AddComponent<PlayerController>();
    pc.gridLayer = LayerSets::grid;
    pc.enemyLayer = LayerSets::enemy;
    pc.wallLayer = LayerSets::wall;
    pc.oilLayer = LayerSets::oil;
    pc.mineLayer = LayerSets::mine;
    pc.trapLayer = LayerSets::trap;
    pc.alliedLayer = LayerSets::allied;
    pc.multiplyTouchFactor = SceneSettings::multiplyTouchFactor;
    pc.playerSpeed = SceneSettings::playerSpeed;
    pc.gridLength = SceneSettings::MAXGRID;
    // Read while he is built, not when his template is registered, because other parts may add
    // their templates after this one.
    const SceneTemplates& t = Templates();
    pc.enemyExplosion = t.enemyExplosion;
    pc.shovelExplosion = t.shovelExplosion;
    pc.bombTemplate = t.Of(Objects::bomb);
    pc.mineTemplate = t.Of(Objects::mine);
    pc.trapTemplate = t.Of(Objects::trap);
    pc.syringeEffect = t.syringeEffect;
    pc.allyTemplate = t.Of(Objects::allied);

    pc.starsParticles = &o.AddComponent<ParticleEffect>("stars", 1.0f, true);
    pc.hitParticles = &o.AddComponent<ParticleEffect>("hit", kEffectLife, false);

    AddBody(o, pc);
    AddMarkers(o, pc);
    AddCloaks(o, pc);
}
}  // namespace

void AddPlayerTemplates(SceneTemplates& t) {
    t.Of(Objects::player) = {"Prisoner", BuildPrisoner};
    t.enemyExplosion = Effect("EnemyExplosion", "enemyExplosion");
    t.shovelExplosion = Effect("ShovelExplosion", "shovelExplosion");
    t.syringeEffect = Effect("SyringeEffect", "syringe");
    t.muzzleFlash = Effect("MuzzleFlash", "muzzleFlash");
}

}  // namespace zarvik
