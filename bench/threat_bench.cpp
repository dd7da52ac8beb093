// One recompute of the threat preview on a crowded board: the forecast runs whenever the aimed
// cell changes, inside a frame, so it must stay well under a frame's budget.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "board/BoardManager.h"
#include "flow/GameManager.h"
#include "scenes/MainScene.h"
#include "scenes/SceneTemplates.h"
#include "ui/ThreatPreview.h"

namespace {

using namespace zarvik;

// Top row first. Walls along the band, fifteen enemies of every kind, two allies, mines, traps.
const std::vector<std::string> kCrowded = {
    "WWW.WWW.WW",
    "W.K..V..RW",
    "..G.B..M.W",
    "W..t..K...",
    "W.S..A..DW",
    "..K.P...G.",
    "W..m.X..KW",
    "W.V..A.R.W",
    "..K..m.B..",
    "WWW.WW.WWW",
};

const Template* TemplateFor(char c) {
    SceneTemplates& t = Templates();
    switch (c) {
        case 'W':
            return &t.Of(Objects::wall);
        case 'K':
            return &t.Of(Objects::knifeEnemy);
        case 'G':
            return &t.Of(Objects::gunEnemy);
        case 'S':
            return &t.Of(Objects::shotGunEnemy);
        case 'R':
            return &t.Of(Objects::rifleEnemy);
        case 'B':
            return &t.Of(Objects::bomberEnemy);
        case 'D':
            return &t.Of(Objects::doctorEnemy);
        case 'V':
            return &t.Of(Objects::batEnemy);
        case 'M':
            return &t.Of(Objects::minesEnemy);
        case 'X':
            return &t.Of(Objects::trapEnemy);
        case 'A':
            return &t.Of(Objects::allied);
        case 'm':
            return &t.Of(Objects::mine);
        case 't':
            return &t.Of(Objects::trap);
        default: return nullptr;
    }
}

void ThreatPreviewRecompute(benchmark::State& state) {
    bench::BenchGame game(7);  // the main scene, every manager started
    GameManager* gm = GameManager::instance();
    BoardManager* bm = BoardManager::instance();
    if (GameObject* pb = gm->playBoard.get()) pb->SetActive(true);
    bm->board.Reset(bm->world(), bm->MAXGRID);
    Cell prisoner{};
    for (int r = 0; r < 10; ++r)
        for (int x = 0; x < 10; ++x) {
            char c = kCrowded[static_cast<size_t>(r)][static_cast<size_t>(x)];
            Cell at{x, 9 - r};
            if (c == 'P') prisoner = at;
            if (const Template* t = TemplateFor(c)) bm->PlaceAt(*t, at);
        }
    bm->player = &bm->PlaceAt(Templates().Of(Objects::player), prisoner, true, false);
    gm->GAMESTART = true;

    int64_t characters = 0;
    for (auto _ : state) {
        // A walk two cells up: the prisoner ends next to two enemies.
        auto threats = ThreatPreview::Forecast(CardSubject::walk, {prisoner.x, prisoner.y + 2});
        characters = static_cast<int64_t>(threats.size());
        benchmark::DoNotOptimize(threats);
    }
    state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(ThreatPreviewRecompute)->Unit(benchmark::kMicrosecond);

}  // namespace
