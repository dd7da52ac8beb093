// The game's frame loop: the idle menu, a crowded board stepping, a level generated, one turn
// cycle, and a whole game played by the bot through the touch input.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "board/BoardManager.h"
#include "bot/BotDriver.h"
#include "flow/GameManager.h"
#include "flow/LevelVariables.h"

namespace zarvik::bench {
namespace {

// One frame of the main menu, nothing happening: what the frame loop costs for objects that
// have nothing to do (the menu, the board and hand under it, the interface).
void BM_MenuFrameStep(benchmark::State& state) {
    BenchGame game;
    game.Step(120);
    for (auto _ : state) game.Step();
    state.counters["objects"] = static_cast<double>(game.world().Objects().size());
}
BENCHMARK(BM_MenuFrameStep)->Unit(benchmark::kMicrosecond);

// One frame of a generated level 10 crowded with enemies, allies, mines and traps, the turn
// loop running.
void BM_CrowdedFrameStep(benchmark::State& state) {
    BenchGame game;
    game.StartCrowdedLevel();
    game.Step(120);  // past the level's first turns
    int64_t frames = 0;
    for (auto _ : state) {
        game.Step();
        if (++frames % 256 == 0) {
            state.PauseTiming();
            game.KeepCrowdedLevelRunning();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(frames);
    state.counters["objects"] = static_cast<double>(game.world().Objects().size());
}
BENCHMARK(BM_CrowdedFrameStep)->Unit(benchmark::kMicrosecond);

// Generating level 10 on a running game (the walls, pickups, oil and enemies of a new board);
// the old board's objects go at the end of the frame, outside the timing.
void BM_InstantiateNewLevel(benchmark::State& state) {
    BenchGame game;
    GameManager::instance()->StartGame();
    game.Step();
    GameManager::instance()->level = 10;
    LevelVariables::GenerateLevelVars(10);
    for (auto _ : state) {
        BoardManager::instance()->InstantiateNewLevel();
        state.PauseTiming();
        game.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateNewLevel)->Unit(benchmark::kMicrosecond);

// Every frame of one turn cycle on the crowded board: each enemy, mine and ally takes its turn.
void BM_TurnCycle(benchmark::State& state) {
    BenchGame game;
    game.StartCrowdedLevel();
    int64_t frames = 0;
    for (auto _ : state) {
        int ran = game.RunOneTurnCycle();
        if (ran < 0) state.SkipWithError("no turn cycle began");
        frames += ran;
        state.PauseTiming();
        game.KeepCrowdedLevelRunning();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TurnCycle)->Unit(benchmark::kMillisecond);

// A whole game from the menu, played by the bot at a fixed 1/60 s step on a fixed seed, with
// its saves written to the scratch data directory as the program does.
void BM_BotGame(benchmark::State& state) {
    const auto seed = static_cast<uint64_t>(state.range(0));
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BenchGame>(seed);
        BotDriver bot(game->world(), seed, 1);
        game->driver().source = [&bot](Input&) { bot.Frame(); };
        state.ResumeTiming();
        uint64_t frames = 0;
        while (!bot.done()) {
            game->driver().Frame();
            ++frames;
        }
        simulated += static_cast<double>(frames) * FrameDriver::kFrameSeconds;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["simulatedSecondsPerWallSecond"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["simulatedSeconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotGame)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zarvik::bench
