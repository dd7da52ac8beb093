// Saving and loading a typical mid-game board: the game saves after every turn cycle.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "BenchGame.h"

#include "flow/GameManager.h"
#include "save/SaveManager.h"

#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/SavedGameboardJson.h"

namespace {

// The "midgame-slots-1-3-null" test board: enemies, walls, a trap, two hand cards, an action card.
constexpr const char* kMidgameBoard = R"json(
{
  "characters": [
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 10, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 0, 0, 0, 8, 0, 0, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 5, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 9, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 10, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
  ],
  "world": [
    [3, 3, 3, 3, 3, 0, 3, 3, 3, 3],
    [3, 18, 0, 0, 0, 0, 0, 0, 0, 3],
    [3, 0, 0, 0, 0, 0, 0, 0, 0, 3],
    [3, 0, 20, 0, 0, 0, 0, 0, 0, 3],
    [3, 0, 0, 0, 0, 0, 0, 0, 1, 0],
    [3, 0, 0, 0, 0, 0, 0, 0, 0, 3],
    [3, 0, 0, 0, 0, 0, 0, 0, 0, 3],
    [4, 0, 0, 0, 0, 0, 0, 0, 0, 3],
    [3, 2, 0, 0, 0, 0, 0, 0, 0, 3],
    [3, 3, 3, 3, 3, 3, 3, 3, 3, 3]
  ],
  "level": 3,
  "stamina": 64,
  "lifes": 2,
  "points": 420,
  "shield": false,
  "cards": [
    {"effectbound": 5, "staminaSub": 7, "type": 0, "subject": 5},
    null,
    {"effectbound": 2, "staminaSub": 4, "type": 0, "subject": 1},
    null
  ],
  "actionCard": {"effectbound": 4, "staminaSub": 2, "type": 1, "subject": 7}
}
)json";

const zarvik::SavedGameboard& MidgameBoard() {
    static const zarvik::SavedGameboard board = [] {
        const auto parsed = zarvik::FromJson(kMidgameBoard);
        if (!parsed) {
            std::cerr << "bench board: " << parsed.error << "\n";
            std::abort();
        }
        return *parsed.board;
    }();
    return board;
}

void BM_SaveWrite(benchmark::State& state) {
    const zarvik::SavedGameboard& board = MidgameBoard();
    for (auto _ : state) {
        auto bytes = zarvik::NrbfWriter::Write(board);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveWrite);

void BM_SaveRead(benchmark::State& state) {
    const std::vector<uint8_t> bytes = zarvik::NrbfWriter::Write(MidgameBoard());
    for (auto _ : state) {
        auto result = zarvik::NrbfReader::Read(bytes);
        benchmark::DoNotOptimize(result.board);
    }
}
BENCHMARK(BM_SaveRead);

// Same work as the BinaryFormatter checker's bench: read a stream, write the board again.
void BM_SaveReadWriteRoundTrip(benchmark::State& state) {
    const std::vector<uint8_t> bytes = zarvik::NrbfWriter::Write(MidgameBoard());
    for (auto _ : state) {
        const auto result = zarvik::NrbfReader::Read(bytes);
        auto again = zarvik::NrbfWriter::Write(*result.board);
        benchmark::DoNotOptimize(again.data());
    }
}
BENCHMARK(BM_SaveReadWriteRoundTrip);

}  // namespace

// The same through the game: SaveManager writing a generated level durably (temporary file,
// flush, backup, rename) and continuing it on a fresh scene, board and hand rebuilt.
namespace {

using zarvik::bench::BenchGame;

void BM_SaveManagerSave(benchmark::State& state) {
    BenchGame game;
    zarvik::GameManager::instance()->StartGame();
    for (auto _ : state) zarvik::SaveManager::instance()->Save();
}
BENCHMARK(BM_SaveManagerSave)->Unit(benchmark::kMicrosecond);

void BM_SaveManagerLoad(benchmark::State& state) {
    BenchGame game;
    zarvik::GameManager::instance()->StartGame();
    zarvik::SaveManager::instance()->Save();
    for (auto _ : state) {
        state.PauseTiming();
        game.NewScene();
        state.ResumeTiming();
        zarvik::SaveManager::instance()->Load();
    }
}
BENCHMARK(BM_SaveManagerLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
