/*
 * Starts the tutorial through the game manager and checks its fixed board, then has the board
 * manager add the bat and follows it into the turn cycle. The grid and the objects' real positions
 * are separate records here, and the second test sets them apart on purpose to see that placing
 * the bat respects both.
 */
#include <algorithm>

#include "board/BoardFixture.h"
#include "enemies/BatEnemyController.h"
#include "scenes/MainScene.h"

namespace zarvik {

class TutorialBoardTest : public BoardTest {
protected:
    TutorialBoardTest() : BoardTest(11, false) {}
    bool InCycle(const GameObject* o) {
        return std::any_of(gm().characters.begin(), gm().characters.end(),
                           [&](const ObjectRef& r) { return r.get() == o; });
    }
};

TEST_F(TutorialBoardTest, FixedBoardThenTheBatJoinsTheNextCycle) {
    ASSERT_TRUE(gm().SHOWTUTORIAL);
    gm().ShowTutorial();
    GameObject* prisoner = bm().player.get();
    GameObject* tv = bm().tvWallExit.get();
    ASSERT_NE(prisoner, nullptr);
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(CellOfObject(prisoner), (Cell{2, 4}));
    EXPECT_EQ(CellOfObject(tv), (Cell{4, 9}));
    EXPECT_EQ(bm().board.Get({2, 4}), prisoner);
    EXPECT_EQ(bm().board.Get({4, 9}), tv);
    EXPECT_EQ(prisoner->parent(), nullptr);
    EXPECT_EQ(tv->parent(), nullptr);
    EXPECT_TRUE(Walls().empty());
    EXPECT_TRUE(Tagged(Tags::Enemy).empty());
    EXPECT_TRUE(Tagged(Tags::OilStain).empty());
    EXPECT_TRUE(gm().GAMESTART);
    GameObject* overlay = MainSceneRefs().tutorialOverlay.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    ASSERT_EQ(gm().characters.size(), 1u);
    EXPECT_EQ(gm().characters[0].get(), prisoner);

    // No enemy, yet no door while the tutorial runs.
    PassTurns(120);
    EXPECT_FALSE(Monitor()->becomeDoor);

    bm().SpawnBatEnemyForTutorial();
    std::vector<GameObject*> enemies = Tagged(Tags::Enemy);
    ASSERT_EQ(enemies.size(), 1u);
    GameObject* bat = enemies[0];
    EXPECT_NE(bat->GetComponent<BatEnemyController>(), nullptr);
    EXPECT_TRUE(bm().InBorderBand(CellOfObject(bat)));
    EXPECT_EQ(bat->parent(), bm().boardContainer.get());
    EXPECT_EQ(bm().board.Get(CellOfObject(bat)), bat);
    // The bat is on the board and in the grid at once, but the running cycle's list is already
    // built, so it has to wait for the next.
    EXPECT_FALSE(InCycle(bat));

    uint64_t cycle = gm().cyclesStarted;
    // Passing one turn at a time stops the loop at the very next cycle, and the cap keeps a
    // stalled game from hanging the test.
    for (int i = 0; i < 3000 && gm().cyclesStarted == cycle; ++i) PassTurns(1);
    ASSERT_GT(gm().cyclesStarted, cycle);
    EXPECT_TRUE(InCycle(bat));
}

// The grid holds only the prisoner's first cell: the bat never lands where he stands now.
TEST_F(TutorialBoardTest, TheBatNeverLandsOnThePrisoner) {
    gm().ShowTutorial();
    GameObject* prisoner = bm().player.get();
    ASSERT_NE(prisoner, nullptr);
    // Moves only the object: the grid still has him at (2, 4) and shows (0, 0) as empty.
    prisoner->SetPosition(Cell{0, 0}.ToWorld());
    // Every other cell of the band taken but one: the prisoner's and (9, 9) are left.
    GameObject& blocker = world().CreateObject("Blocker");
    // One object may fill many grid entries, as only the grid is written and the blocker itself
    // never moves.
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            if (bm().InBorderBand({x, y}) && Cell{x, y} != Cell{0, 0} && Cell{x, y} != Cell{9, 9})
                bm().board.Set({x, y}, &blocker);
    // A single bat on (9, 9) could be luck, so the spawn is repeated.
    for (int round = 0; round < 8; ++round) {
        bm().SpawnBatEnemyForTutorial();
        std::vector<GameObject*> bats = Tagged(Tags::Enemy);
        ASSERT_EQ(bats.size(), 1u);
        EXPECT_EQ(CellOfObject(bats[0]), (Cell{9, 9})) << "round " << round;
        // Once the bat is gone its grid entry reads as empty, which frees (9, 9) for the next
        // round.
        world().Destroy(bats[0]->handle());
        g.Step();
        prisoner->SetPosition(Cell{0, 0}.ToWorld());
    }
    // With his cell the only one left, no bat is placed and the board says so.
    bm().board.Set({9, 9}, &blocker);
    // Compared as a difference, so lines reported earlier do not matter.
    const size_t before = IncompleteLines();
    bm().SpawnBatEnemyForTutorial();
    EXPECT_TRUE(Tagged(Tags::Enemy).empty());
    EXPECT_EQ(IncompleteLines(), before + 1);
}

}  // namespace zarvik
