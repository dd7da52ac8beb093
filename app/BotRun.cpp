#include "BotRun.h"

#include <chrono>
#include <iostream>

#include "bot/BotDriver.h"
#include "bot/InvariantChecker.h"
#include "flow/GameManager.h"
#include "scenes/GameQueries.h"

namespace zarvik {

namespace {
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
    if (driver.recorder) bot.maxFramesPerGame = UINT64_MAX;
    driver.source = [&bot](Input&) { bot.Frame(); };
    InvariantChecker checker(world);
    if (o.checkInvariants) driver.checks.push_back([&checker] { checker.AfterFrame(); });
    uint64_t limit = o.frames.value_or(UINT64_MAX);
    auto start = std::chrono::steady_clock::now();
    for (uint64_t frames = 0; !bot.done() && frames < limit; ++frames) {
        driver.Frame();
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
