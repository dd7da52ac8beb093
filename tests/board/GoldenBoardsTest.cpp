// The generated boards of levels 1 to 10 and of two endless levels, for a few seeds, as the
// player first sees them (after the level's first frame), compared with the maps stored in
// tests/data/boards. A change to the generation, to a template or to the order of the game's
// draws shows here as the cells that moved. When the change is meant, rewrite the maps and
// review their diff:  bash scripts/refresh-boards.sh
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "flow/GameManager.h"
#include "harness/TestGame.h"

namespace zarvik {

namespace {

namespace fs = std::filesystem;

constexpr int kLastLevel = 12;  // two levels of the endless mode after the tenth

// Every level of one seed's run, one map each, as the door leads from one to the next.
std::string BoardsOfSeed(uint64_t seed) {
    TestGame g(seed);
    GameManager& gm = *g.gm();
    gm.StartGame();
    gm.INFINITE = true;  // the door after level 10 leads on instead of to the ending
    std::ostringstream out;
    for (int level = 1; level <= kLastLevel; ++level) {
        if (level > 1) gm.GoNextLevel();
        g.Step();
        out << "level " << gm.level << "\n" << g.Map() << "\n";
    }
    return out.str();
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GoldenBoards : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GoldenBoards, EveryLevelIsBuiltAsStored) {
    const uint64_t seed = GetParam();
    const fs::path stored = fs::path(ZARVIK_TEST_DATA) / "boards" / ("seed-" + std::to_string(seed) + ".txt");
    const std::string got = BoardsOfSeed(seed);
    if (std::getenv("ZARVIK_REFRESH_BOARDS")) {
        fs::create_directories(stored.parent_path());
        std::ofstream(stored, std::ios::binary) << got;
        GTEST_SKIP() << "rewrote " << stored;
    }
    const std::string want = ReadText(stored);
    ASSERT_FALSE(want.empty()) << "no stored boards at " << stored << " (bash scripts/refresh-boards.sh)";
    if (want != got) {
        const fs::path actual = fs::path(ZARVIK_BINARY_DIR) / ("boards-seed-" + std::to_string(seed) + ".txt");
        std::ofstream(actual, std::ios::binary) << got;
        ADD_FAILURE() << "the boards of seed " << seed << " are no longer built as stored; compare\n  " << stored
                      << "\n  " << actual << "\nIf the game was meant to change: bash scripts/refresh-boards.sh";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoldenBoards, ::testing::Values(1u, 7u, 42u));

}  // namespace

}  // namespace zarvik
