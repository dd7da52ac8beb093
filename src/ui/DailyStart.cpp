#include "ui/DailyStart.h"

#include <ctime>

#include "core/Globals.h"
#include "flow/DailySeed.h"
#include "flow/GameManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "ui/MenuRows.h"
#include "ui/RunHistory.h"

namespace zarvik {

void DailyStart::Awake() {
    RegisterSingleton(this);
}

void DailyStart::Start() {
    ComponentRef<DailyStart> self(this);
    if (Button* b = button.get())
        b->AddListener([self] {
            if (DailyStart* d = self.get()) d->Begin();
        });
}

void DailyStart::Update() {
    if (Button* b = button.get()) b->interactable = mayStart();
}

bool DailyStart::mayStart() const {
    const GameManager* gm = GameManager::In(world());
    if (!gm || gm->GAMESTART) return false;
    // Just tapped (this or the start button): the game is on its way.
    const Button* start = gm->startButtonL.get();
    return !start || start->interactable;
}

bool DailyStart::Begin() {
    if (!mayStart()) return false;
    if (!DailySeedOf(Now())) {
        world().services().Notify(kNoDayNotice);
        return false;
    }
    const GameManager* gm = GameManager::In(world());
    if (gm->gameSavedToLoad) {
        ComponentRef<DailyStart> self(this);
        MenuRows::OverSavedRun([self] {
            if (DailyStart* d = self.get()) d->StartDaily();
        });
        return false;
    }
    StartDaily();
    return true;
}

std::time_t DailyStart::Now() const {
    const RunHistory* history = RunHistory::In(world());
    return history ? history->Now() : std::time(nullptr);
}

void DailyStart::StartDaily() {
    RunHistory* history = RunHistory::In(world());
    const std::time_t now = Now();
    const std::optional<uint64_t> day = DailySeedOf(now);
    if (!day) {  // the clock moved out of the calendar while the question was asked
        world().services().Notify(kNoDayNotice);
        return;
    }
    const uint64_t seed = *day;
    // The world's own stream, so the game's every draw from here follows from the day alone.
    world().services().random.Seed(seed);
    if (history) history->BeginDaily(seed, RunHistory::DateOf(now));
    DebugLogLine(world(), "Daily game, seed " + std::to_string(seed));
    // From here on as the start button: the tutorial first for a new player, else a new game.
    GameManager::In(world())->StartOrContinueGame();
}

}  // namespace zarvik
