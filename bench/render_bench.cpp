// Drawing with the software renderer, offscreen: the frame's drawing cost on one core.
#ifdef ZARVIK_HAVE_SDL
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchGame.h"
#include "core/Globals.h"
#include "platform/Animator.h"
#include "platform/World.h"
#include "frontend/sdl/SdlFrontEnd.h"
#include "ui/IntroManager.h"

namespace zarvik {
namespace {

constexpr int kDraws = 20;  // per iteration; each iteration also loads the pictures and the font once

void Trigger(World& world, const char* object, const char* trigger) {
    if (GameObject* o = world.FindByName(object))
        if (Animator* a = o->GetComponent<Animator>()) a->SetTrigger(trigger);
}

void DrawIterations(benchmark::State& state, World& world) {
    SdlFrontEnd front;
    for (auto _ : state) {
        if (!front.DrawOffscreen(world, kDraws)) state.SkipWithError(front.lastError().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kDraws),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The crowded level as a returning player sees it in play: the intro seen, the menu slid away.
void StartCrowdedBoard(bench::BenchGame& game) {
    Prefs().SetInt(IntroManager::kIntroKey, 1);
    game.NewScene();
    game.StartCrowdedLevel();
    Trigger(game.world(), "Menu", "MoveMenu");  // as the start button sends it
    game.Step(40);
}

void BM_DrawCrowdedBoard(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::BenchGame game;
    StartCrowdedBoard(game);
    DrawIterations(state, game.world());
}
BENCHMARK(BM_DrawCrowdedBoard)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same board while the camera shakes and flashes the whole screen (a bomb went off).
void BM_DrawCrowdedBoardFlash(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::BenchGame game;
    StartCrowdedBoard(game);
    Trigger(game.world(), "MainCamera", "Tilt");
    game.Step(6);
    DrawIterations(state, game.world());
}
BENCHMARK(BM_DrawCrowdedBoardFlash)->Unit(benchmark::kMillisecond)->Iterations(10);

// A new player's first picture: the intro over the menu over the crowded board.
void BM_DrawIntroOverMenu(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::BenchGame game;
    game.StartCrowdedLevel();
    game.Step(30);
    DrawIterations(state, game.world());
}
BENCHMARK(BM_DrawIntroOverMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zarvik
#endif
