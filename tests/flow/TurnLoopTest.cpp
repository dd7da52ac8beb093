// The game's turn loop on a crowded board: the game controller's cycles with every kind on the
// board, the prisoner ending his turns at once and kept alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/Random.h"

using namespace zarvik;

namespace {

// Every kind together on a crowded board, many cycles: every turn ends within a bound, so the
// turn always passes on. The prisoner ends his turns at once and is kept alive.
TEST(TurnLoop, ACrowdedBoardAlwaysPassesTheTurnOn) {
    const char kinds[] = "KGSRBDVMXAAmtfWWo";
    for (uint64_t seed : {11u, 12u, 13u}) {
        TestGame g(seed);
        Random layout(seed * 7919u);
        std::vector<std::string> rows(10, std::string(10, '.'));
        rows[4][4] = 'P';
        for (int i = 0; i < 40; ++i) {
            int x = layout.Range(0, 9), y = layout.Range(0, 9);
            char& c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == '.') c = kinds[layout.Range(0, static_cast<int>(sizeof(kinds)) - 2)];
        }
        g.Step();
        g.LoadBoard(rows);
        GameManager* gm = g.gm();
        const int kBound = 240;  // frames: a walk, a bomb's flight and its blast all fit well inside
        uint64_t lastCycle = gm->cyclesStarted;
        int lastIndex = gm->turnIndex;
        int held = 0;
        int worst = 0;
        for (int frame = 0; frame < 60 * 120 && gm->cyclesStarted < 60; ++frame) {
            State().prisoner.lifes = 3;
            State().prisoner.stamina = 100;
            if (g.PlayerMayAim()) g.EndPlayerTurn();
            g.Step();
            if (gm->cyclesStarted != lastCycle || gm->turnIndex != lastIndex) {
                lastCycle = gm->cyclesStarted;
                lastIndex = gm->turnIndex;
                held = 0;
            } else if (++held > kBound) {
                GameObject* a = gm->ACTIVECHARACTER.get();
                FAIL() << "seed " << seed << ": the turn of " << (a ? a->name() : std::string("nobody")) << " at "
                       << (a ? CellOf(a->position()).ToString() : std::string("-")) << " never ended\n"
                       << g.Map();
            }
            worst = std::max(worst, held);
        }
        EXPECT_GE(gm->cyclesStarted, 60u) << "seed " << seed << "\n" << g.Map();
        RecordProperty("worst_turn_frames_seed_" + std::to_string(seed), worst);
    }
}

}  // namespace
