/*
 * Checks how many cards and enemies of each kind a level number yields. Each test has
 * GenerateLevelVars fill the shared counts in State().levelVars, then reads them back through
 * Current() as one row in the order of kColumns. Levels 0 to 10 are compared with exact rows,
 * levels 11 to 15 with ranges, and level 12 once more with injected random values to pin the order
 * of the draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "core/BoardKinds.h"
#include "core/GameState.h"
#include "flow/LevelVariables.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "savefile/SavedGameboard.h"

using namespace zarvik;

namespace {
// The level table's columns: MAXEYE, MAXWEAPON and the nine enemies.
constexpr Objects kColumns[] = {Objects::eyecard,    Objects::weaponCard,   Objects::knifeEnemy, Objects::batEnemy,
                                Objects::gunEnemy,   Objects::shotGunEnemy, Objects::rifleEnemy, Objects::bomberEnemy,
                                Objects::minesEnemy, Objects::trapEnemy,    Objects::doctorEnemy};
using Row = std::array<int32_t, std::size(kColumns)>;
Row Current() {
    const LevelVarsState& l = State().levelVars;
    Row r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = l[kColumns[i]];
    // Nothing else is counted by a level.
    for (const BoardKind& k : kBoardKinds) {
        // A count set for a kind outside the columns would not show in the row, so it has to fail
        // here.
        if (std::find(std::begin(kColumns), std::end(kColumns), k.code) == std::end(kColumns)) {
            EXPECT_EQ(l[k.code], 0) << ObjectsName(k.code);
        }
    }
    return r;
}

// The order of the members matters: each is built from the one above it and destroyed before it.
struct LevelTable : ::testing::Test {
    PrefStore prefs;
    Services services{prefs, 11};
    World world{services};
};
}  // namespace

TEST_F(LevelTable, FixedLevelsTakeTheirRow) {
    struct Case {
        int level;
        Row row;
    };
    const Case cases[] = {
        {0, {3, 6, 1, 1, 1, 0, 0, 0, 0, 0, 0}}, {1, {3, 6, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {2, {3, 6, 2, 1, 1, 0, 0, 0, 0, 0, 0}}, {3, {3, 6, 2, 1, 2, 0, 0, 0, 0, 0, 0}},
        {4, {3, 6, 2, 1, 1, 1, 0, 0, 0, 0, 1}}, {5, {3, 6, 1, 0, 2, 2, 2, 0, 0, 0, 1}},
        {6, {4, 8, 1, 0, 1, 1, 2, 0, 0, 0, 2}}, {7, {4, 8, 1, 0, 2, 1, 2, 1, 0, 0, 1}},
        {8, {4, 8, 1, 0, 1, 1, 2, 1, 1, 0, 2}}, {9, {4, 8, 1, 0, 1, 1, 2, 1, 1, 1, 1}},
        {10, {4, 8, 0, 0, 1, 1, 2, 2, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        LevelVariables::GenerateLevelVars(c.level);
        EXPECT_EQ(Current(), c.row) << "level " << c.level;
    }
    // The loop leaves level 10 in force: 1+1+2+2+1+1+2 = 10, with the two card columns left out.
    EXPECT_EQ(LevelVariables::TotalEnemies(), 10);
}

TEST_F(LevelTable, ANegativeLevelLeavesTheLastRowInForce) {
    // Puts a known row in force first, so that an unchanged table can be told from a cleared one.
    LevelVariables::GenerateLevelVars(7);
    Row before = Current();
    LevelVariables::GenerateLevelVars(-1);
    EXPECT_EQ(Current(), before);
}

TEST_F(LevelTable, EndlessLevelsDrawEachValueInItsRangeAnew) {
    bool differed = false;
    Row first{};
    for (int i = 0; i < 200; ++i) {
        LevelVariables::GenerateLevelVars(11 + i % 5);
        Row r = Current();
        EXPECT_TRUE(r[0] == 4 || r[0] == 5);
        EXPECT_TRUE(r[1] == 8 || r[1] == 9);
        EXPECT_TRUE(r[2] == 1 || r[2] == 2);  // knife
        EXPECT_TRUE(r[3] == 0 || r[3] == 1);  // bat
        for (int k = 4; k <= 6; ++k) EXPECT_TRUE(r[k] == 1 || r[k] == 2);
        for (int k = 7; k <= 10; ++k) EXPECT_EQ(r[k], 1);
        int enemies = LevelVariables::TotalEnemies();
        // Lowest draws: 1+0+1+1+1 and the four fixed ones make 8; highest: 2+1+2+2+2+4 = 13.
        EXPECT_GE(enemies, 8);
        EXPECT_LE(enemies, 13);
        if (i == 0) first = r;
        differed |= r != first;
    }
    EXPECT_TRUE(differed);
}

TEST_F(LevelTable, EndlessDrawsComeInTheirOrder) {
    // MAXEYE, MAXWEAPON, bat, knife, gun, shotgun, rifle.
    services.random.Inject({5, 8, 1, 2, 1, 2, 1});
    LevelVariables::GenerateLevelVars(12);
    // Bat is drawn before knife but stands after it in the row, so the injected 1, 2 read back as
    // 2, 1.
    EXPECT_EQ(Current(), (Row{5, 8, 2, 1, 1, 2, 1, 1, 1, 1, 1}));
}
