#include "BotRun.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "bot/BotDriver.h"
#include "bot/InvariantChecker.h"
#include "flow/GameManager.h"
#include "scenes/GameQueries.h"
#include "ui/DailyStart.h"

namespace zarvik {

namespace {
// Tests for the level or any later one, and waits until the prisoner may aim. Without a manager
// the answer is false.
bool ReachedLevel(int level) {
    const GameManager* gm = GameManager::instance();
    return gm && gm->GAMESTART && gm->level >= level && GameQueries::PlayerMayAim();
}
}  // namespace

int RunBotHeadless(GameSession& session, const AppOptions& o) {
    World& world = *session.world;
    FrameDriver& driver = *session.driver;
    BotDriver bot(world, session.seed, o.games);
    if (o.gameFrames) bot.maxFramesPerGame = *o.gameFrames;
    // Abandoning a stuck game is no touch: a run recorded (by --record, or for a games service)
    // would not replay past it, so it is stopped instead.
    if (driver.recorder || session.runs) bot.stuckStops = true;
    // With a games service the day's games are the menu's DAILY: ranked once a day.
    if (o.daily && session.runs) bot.startWith = "daily";
    driver.source = [&bot](Input&) { bot.Frame(); };
    InvariantChecker checker(world);
    if (o.checkInvariants) driver.checks.push_back([&checker] { checker.AfterFrame(); });
    uint64_t limit = o.frames.value_or(UINT64_MAX);
    auto start = std::chrono::steady_clock::now();
    for (uint64_t frames = 0; !bot.done() && frames < limit;) {
        driver.Frame();
        // The day's run asked of the games service: its answer comes in real time, which the
        // bot's frames, thousands of times quicker, would run past. They wait for it uncounted
        // (the menu's, which no run's recording holds), so --frames ends a run where it always does.
        if (const DailyStart* d = DailyStart::In(world); d && d->asking()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ++frames;
        if (o.untilLevel && ReachedLevel(*o.untilLevel)) break;
    }
    bot.Stop();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto summary = bot.Summary(wall, FrameDriver::kFrameSeconds);
    summary["seed"] = session.seed;
    if (o.checkInvariants) summary["invariantViolations"] = checker.violations().size();
    std::cout << summary.dump(2) << std::endl;
    const int status = HeadlessGame(session).DumpAtEnd(o.dump, 0);
    for (auto& v : checker.violations()) std::cerr << "zarvik: invariant broken: " << v << "\n";
    driver.checks.clear();
    driver.source = nullptr;
    return o.checkInvariants && !checker.violations().empty() ? 4 : status;
}

}  // namespace zarvik
