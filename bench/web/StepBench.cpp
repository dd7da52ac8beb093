// The game's own figures in any build, timed with the steady clock: a crowded board's frame and
// whole bot games, the same code natively and in WebAssembly under Node, so the two builds are
// compared on one machine (bench/web/README.md).
//   zarvik_step_bench [SECONDS_PER_MEASURE [ROUNDS [SEED...]]]  natively (seeds 3 and 7 unless named)
//   node --no-experimental-fetch zarvik_step_bench.js [...]    in WebAssembly
// Each bot game is played ROUNDS times (default 5); its figure is the median. Prints one JSON object.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../BenchGame.h"
#include "bot/BotDriver.h"

using namespace zarvik;
using namespace zarvik::bench;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The mean time of one frame of a generated level 10 crowded with enemies, allies, mines and
// traps, the turn loop running (the desktop's BM_CrowdedFrameStep).
double CrowdedFrameMicroseconds(double budget, long& frames) {
    BenchGame game;
    game.StartCrowdedLevel();
    game.Step(120);  // past the level's first turns
    frames = 0;
    double stepping = 0;
    const auto start = Clock::now();
    while (Seconds(start) < budget) {
        const auto t = Clock::now();
        game.Step(256);
        stepping += Seconds(t);
        frames += 256;
        game.KeepCrowdedLevelRunning();
    }
    return stepping * 1e6 / static_cast<double>(frames);
}

// A whole game from the menu played by the bot at the fixed step, saves written (BM_BotGame).
double BotGameMilliseconds(uint64_t seed, long& frames) {
    auto game = std::make_unique<BenchGame>(seed);
    BotDriver bot(game->world(), seed, 1);
    game->driver().source = [&bot](Input&) { bot.Frame(); };
    frames = 0;
    const auto start = Clock::now();
    while (!bot.done()) {
        game->driver().Frame();
        ++frames;
    }
    return Seconds(start) * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    const double budget = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    long crowdedFrames = 0;
    const double crowded = budget > 0 ? CrowdedFrameMicroseconds(budget, crowdedFrames) : 0;
    std::vector<uint64_t> seeds;
    for (int i = 3; i < argc; ++i) seeds.push_back(std::strtoull(argv[i], nullptr, 10));
    if (seeds.empty()) seeds = {3, 7};
    std::string games;
    for (uint64_t seed : seeds) {
        long frames = 0;
        std::vector<double> each;
        for (int r = 0; r < rounds; ++r) each.push_back(BotGameMilliseconds(seed, frames));
        std::sort(each.begin(), each.end());
        const double ms = each[each.size() / 2];
        if (!games.empty()) games += ", ";
        games += "{\"seed\": " + std::to_string(seed) + ", \"ms\": " + std::to_string(ms) +
                 ", \"frames\": " + std::to_string(frames) + "}";
    }
#ifdef __EMSCRIPTEN__
    const char* build = "wasm";
#else
    const char* build = "native";
#endif
    std::printf("{\"build\": \"%s\", \"crowdedFrameUs\": %.2f, \"crowdedFrames\": %ld, \"botGames\": [%s]}\n", build,
                crowded, crowdedFrames, games.c_str());
    return 0;
}
