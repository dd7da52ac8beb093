#include "BotRun.h"

#include <chrono>
#include <iostream>

#include "bot/BotDriver.h"
#include "bot/InvariantChecker.h"

namespace zarvik {

int RunBotHeadless(GameSession& session, const AppOptions& o) {
    constexpr float kFrame = 1.0f / 60.0f;
    World& world = *session.world;
    BotDriver bot(world, session.seed, o.games);
    InvariantChecker checker(world);
    uint64_t limit = o.frames.value_or(UINT64_MAX);
    auto start = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    while (!bot.done() && frames < limit) {
        bot.Frame();
        world.Step(kFrame);
        ++frames;
        if (o.checkInvariants) checker.AfterFrame();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto summary = bot.Summary(wall, kFrame);
    summary["seed"] = session.seed;
    if (o.checkInvariants) summary["invariantViolations"] = checker.violations().size();
    std::cout << summary.dump(2) << std::endl;
    for (auto& v : checker.violations()) std::cerr << "zarvik: invariant broken: " << v << "\n";
    return o.checkInvariants && !checker.violations().empty() ? 4 : 0;
}

}  // namespace zarvik
