// Drawing a crowded board with the software renderer, offscreen: the frame's drawing cost on one core.
#ifdef ZARVIK_HAVE_SDL
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchGame.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace zarvik {
namespace {

void BM_DrawCrowdedBoard(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::BenchGame game;
    game.StartCrowdedLevel();
    game.Step(30);
    SdlFrontEnd front;
    constexpr int kDraws = 20;
    for (auto _ : state) {
        if (!front.DrawOffscreen(game.world(), kDraws)) state.SkipWithError(front.lastError().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["ms_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDraws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawCrowdedBoard)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zarvik
#endif
