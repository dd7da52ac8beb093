#include "hazards/HazardFixture.h"

#include "core/GameState.h"
#include "core/Layers.h"

namespace zarvik {
namespace {

TEST_F(HazardTest, MineWithNobodyOnItPassesEveryTurn) {
    std::vector<std::string> rows = EmptyRows();
    rows[2] = ".......P..";  // (7,7)
    g.LoadBoard(rows);
    auto mine = DropMine({2, 2});
    uint64_t cycles = g.gm()->cyclesStarted;
    for (int i = 0; i < 4; ++i) PassPlayerTurn();
    EXPECT_GE(g.gm()->cyclesStarted, cycles + 3);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->bombReady);
    EXPECT_FALSE(mine->fired);
    EXPECT_EQ(LogCount("Fire"), 0u);
    EXPECT_EQ(State().prisoner.lifes, 3);
}

TEST_F(HazardTest, MineUnderThePrisonerFiresAtTheNextCycleStart) {
    std::vector<std::string> rows = EmptyRows();
    rows[6] = "...P......";  // (3,3)
    g.LoadBoard(rows);
    State().prisoner.shieldOn = true;  // the shield takes the one hit; a second would cost a life
    auto mine = DropMine({3, 3});
    PassPlayerTurn();
    // The new cycle opens with the mine, before he can move away.
    ASSERT_TRUE(g.StepUntil([&] { return mine && mine->fired; }, 60)) << g.Map();
    EXPECT_EQ(LogCount("Fire"), 1u);
    g.StepSeconds(1.0);
    EXPECT_FALSE(mine);
    EXPECT_EQ(LogCount("ReceivedAttack"), 1u);
    EXPECT_FALSE(State().prisoner.shieldOn);
    EXPECT_EQ(State().prisoner.lifes, 3);
    EXPECT_TRUE(g.UntilPlayerTurn(120)) << "his turn follows the mine's";
}

TEST_F(HazardTest, MineUnderAnEnemyKillsItAndCountsTheKillOnce) {
    std::vector<std::string> rows = EmptyRows();
    rows[6] = "...K......";  // (3,3)
    g.LoadBoard(rows, 2);
    auto mine = DropMine({3, 3});
    ASSERT_TRUE(g.StepUntil([&] { return mine && mine->fired; }, 60)) << g.Map();
    g.Step(2);
    EXPECT_FALSE(g.At({3, 3}, LayerSets::enemy)) << g.Map();
    EXPECT_EQ(g.prefs.GetInt("Killer"), 1);
    EXPECT_EQ(Score(), 10 + 2);
}

TEST_F(HazardTest, MineInFlightPassesItsTurn) {
    std::vector<std::string> rows = EmptyRows();
    rows[0] = "P.........";  // (0,9)
    g.LoadBoard(rows);
    GameObject& o = Drop(Templates().Of(Objects::mine), {1, 1});
    ComponentRef<MineScript> mine = o.GetComponent<MineScript>();
    mine->LaunchBomb({9, 1});
    PassPlayerTurn();
    // The next cycle: the flying mine passes at once and the prisoner has the turn again.
    ASSERT_TRUE(g.UntilPlayerTurn(30));
    EXPECT_TRUE(mine->startLaunch);
    EXPECT_FALSE(mine->bombReady);
    ASSERT_TRUE(g.StepUntil([&] { return mine->bombReady; }, 120));
    EXPECT_EQ(CellOf(o.position()), (Cell{9, 1}));
    EXPECT_EQ(o.parent(), g.board()->boardContainer.get());
}

}  // namespace
}  // namespace zarvik
