/*
 * Each frame, turns the body, places the held weapon, sets the aiming pose and spawns the muzzle
 * flash, all from the shared prisoner state. The facing lives in the sign of localScale.x, and
 * both hand offsets are mirrored by it.
 */
#include "player/BodyController.h"

#include "core/CardTable.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

namespace {
Vec3 Mirrored(Vec3 offset, float facing) { return {offset.x * facing, offset.y, offset.z}; }
}  // namespace

void BodyController::Start() { animator_.Set(gameObject().GetComponent<Animator>()); }

std::string BodyController::WeaponSprite() const {
    const CardKind* row = FindCard(State(world()).prisoner.ACTION);
    return row ? row->held : "";
}

void BodyController::Update() {
    GameObject& body = gameObject();
    // A vertical aim or an idle prisoner keeps the last facing.
    if (State(world()).prisoner.direction != Cell{}) {
        float target = static_cast<float>(State(world()).prisoner.actionPosition.x);
        if (body.position().x > target) body.transform.localScale = {-1, 1, 1};
        else if (body.position().x < target) body.transform.localScale = {1, 1, 1};
    }
    float facing = body.transform.localScale.x < 0 ? -1.0f : 1.0f;

    if (SpriteRenderer* gun = gunRend.get()) {
        gun->sprite = WeaponSprite();
        // The weapon stays in the hand on the side he faces.
        GameObject& held = gun->gameObject();
        // If the renderer sits on the body itself, placing it would push the body by the hold
        // offset every frame.
        if (&held != &body) {
            held.SetPosition(body.position() + Mirrored(gunHoldOffset, facing));
            held.transform.localScale = body.transform.localScale;
        }
    }

    if (Animator* a = animator_.get()) a->SetBool("Aim", State(world()).prisoner.aiming);

    if (State(world()).prisoner.shoot) {
        if (gunExplosion) world().Instantiate(gunExplosion, body.position() + Mirrored(gunExplosionPos, facing));
        // PlayerController::ResetInput raises this flag on release; lowering it here, even without
        // a flash template, keeps one gesture to one flash.
        State(world()).prisoner.shoot = false;
    }
}

}  // namespace zarvik
