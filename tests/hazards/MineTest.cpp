/*
 * Checks what a mine does when its turn comes: on an empty cell it passes and stays armed, under
 * the prisoner or an enemy it goes off, and in flight it passes without going off. Each test loads
 * a map, places a mine, steps the board and then plays the mine's turn. The reference to the mine
 * turns false once its object is gone.
 */
#include "hazards/HazardFixture.h"

#include "core/GameState.h"
#include "core/Layers.h"

namespace zarvik {
namespace {

TEST_F(HazardTest, MineWithNobodyOnItPassesEveryTurn) {
    std::vector<std::string> rows = EmptyRows();
    // Rows are listed from the top, so row r lies at y = 9 - r: row 2 is y = 7, and the P at index
    // 7 is x = 7.
    rows[2] = ".......P..";  // (7,7)
    Load(rows);
    auto mine = DropMine({2, 2});
    g.Step();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(g.PlayTurn(&mine->gameObject()), 1) << "turn " << i + 1;
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->bombReady);
    EXPECT_FALSE(mine->fired);
    EXPECT_EQ(LogCount("Fire"), 0u);
    EXPECT_EQ(g.prisoner()->hits, 0);
}

TEST_F(HazardTest, MineUnderThePrisonerFiresAtItsTurnAndHitsHimOnce) {
    std::vector<std::string> rows = EmptyRows();
    rows[6] = "...P......";  // (3,3)
    Load(rows);
    auto mine = DropMine({3, 3});
    g.Step();
    ASSERT_EQ(g.PlayTurn(&mine->gameObject()), 1) << "it passes the turn as it goes off";
    EXPECT_TRUE(mine->fired);
    EXPECT_EQ(LogCount("Fire"), 1u);
    g.StepSeconds(1.0);
    EXPECT_FALSE(mine);
    EXPECT_EQ(g.prisoner()->hits, 1) << "its blast leaves him alone: one hit, not two";
    EXPECT_EQ(g.prisoner()->lastHitBy, "mine");
}

TEST_F(HazardTest, MineUnderAnEnemyKillsItAndCountsTheKillOnce) {
    std::vector<std::string> rows = EmptyRows();
    rows[6] = "...K......";  // (3,3)
    Load(rows, 2);
    auto mine = DropMine({3, 3});
    g.Step();
    ASSERT_EQ(g.PlayTurn(&mine->gameObject()), 1);
    ASSERT_TRUE(mine && mine->fired) << g.Map();
    g.Step(2);
    EXPECT_FALSE(g.At({3, 3}, LayerSets::enemy)) << g.Map();
    EXPECT_EQ(Kills(), 1);
    // The 2 is the level given to Load, so a kill here scores 10 + 2 = 12.
    EXPECT_EQ(Score(), 10 + 2);
}

TEST_F(HazardTest, MineInFlightPassesItsTurn) {
    std::vector<std::string> rows = EmptyRows();
    rows[0] = "P.........";  // (0,9)
    Load(rows);
    GameObject& o = Drop(Objects::mine, {1, 1});
    ComponentRef<MineScript> mine = o.GetComponent<MineScript>();
    mine->LaunchBomb({9, 1});
    g.Step();
    // In flight it passes its turn at once.
    ASSERT_EQ(g.PlayTurn(&o), 1);
    EXPECT_TRUE(mine->startLaunch);
    EXPECT_FALSE(mine->bombReady);
    // bombReady turns true on landing, within 120 steps.
    ASSERT_TRUE(g.StepUntil([&] { return mine->bombReady; }, 120));
    EXPECT_EQ(CellOf(o.position()), (Cell{9, 1}));
    EXPECT_EQ(o.parent(), g.board().boardContainer.get());
}

}  // namespace
}  // namespace zarvik
