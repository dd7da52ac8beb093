/*
 * Picks the ship's facing and banner phrase once at the start, schedules its removal, then moves
 * it sideways by frame time.
 */
#include "ui/ZeppelinController.h"

#include "core/Globals.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace zarvik {

void ZeppelinController::Start() {
    position_ = gameObject().position();
    float facing = position_.x > kMiddleX ? 1.0f : -1.0f;
    gameObject().transform.localScale = {facing, 1, 1};
    if (TextLabel* b = banner.get()) {
        b->gameObject().transform.localScale = {facing, 1, 1};
        if (!phrases.empty()) {
            int last = static_cast<int>(phrases.size()) - 1;
            b->text = phrases[static_cast<size_t>(CosmeticRandom(world()).Range(0, last))];
        }
    }
    world().Destroy(gameObject().handle(), duration);
}

void ZeppelinController::Update() {
    float step = speed * DeltaTime(world());
    Vec3 p = gameObject().position();
    // The test uses the starting x, not the current one: a ship created at 8 keeps flying left
    // after passing 5, where testing p.x would turn it back.
    p.x += position_.x > kMiddleX ? -step : step;
    gameObject().SetPosition(p);
}

}  // namespace zarvik
