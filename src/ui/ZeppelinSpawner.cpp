/*
 * Runs one repeating interval timer off the game's flags: Update starts, drops or advances it, and
 * a due interval places an airship and begins the next.
 */
#include "ui/ZeppelinSpawner.h"

#include "core/Globals.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace zarvik {

namespace {
float GameTime(const World& world) {
    return static_cast<float>(world.time().time);
}
}  // namespace

void ZeppelinSpawner::Update() {
    GameManager* gm = GameManager::In(world());
    bool running = gm && gm->GAMESTART;
    bool paused = gm && gm->GAMEPAUSED;
    bool tutorial = gm && gm->SHOWTUTORIAL;
    if (running && !paused && !tutorial && !timerOn_) StartTimer();
    if (paused || !running) {
        StopTimer();
    } else if (timerOn_) {
        // Has to come before the check: StartTimer leaves time_ at the last interval's value,
        // which could spawn at once.
        UpdateTimer();
        CheckTimerAndSpawn();
    }
}

void ZeppelinSpawner::StartTimer() {
    spawned_ = false;
    startTime_ = GameTime(world());
    timerOn_ = true;
}

void ZeppelinSpawner::StopTimer() {
    timerOn_ = false;
}

void ZeppelinSpawner::UpdateTimer() {
    time_ = GameTime(world()) - startTime_;
}

void ZeppelinSpawner::CheckTimerAndSpawn() {
    if (time_ < static_cast<float>(secToSpawn) || spawned_) return;
    spawned_ = true;
    float x = CosmeticRandom(world()).Range(0, 99) < 50 ? xMin : xMax;
    zeppelinPosition_ = {x, gameObject().position().y, 0.0f};
    if (zeppelinTemplate) world().Instantiate(zeppelinTemplate, zeppelinPosition_);
    StopTimer();
    // Clears spawned_ and counts from now, so lateness carries over: with 30 seconds, a spawn at
    // 30.4 puts the next at 60.4 or later.
    StartTimer();
}

}  // namespace zarvik
