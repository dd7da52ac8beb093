/*
 * Checks where an aim ends and what a touch may start, mostly by reading the target cell while the
 * finger is still down. The reach table slides the finger over different boards and compares the
 * target with the nearest limit among finger travel, card reach, board edge and obstacles. The
 * later tests follow one gesture through its stages: fixing the direction, showing markers, then
 * lifting, cancelling or returning to the start. They use the shared prisoner state, which a
 * finished action resets, so the target has to be read before that.
 */
#include "core/GameState.h"
#include "player/PlayerFixture.h"

namespace zarvik::testing {
namespace {

// One aim. The reach belongs to the card, so walk rows carry 0 and it goes unused; the travel is
// in cells from the prisoner and may go far past the expected target.
struct ReachCase {
    const char* name;
    std::vector<std::string> map;
    CardSubject action;  // walk: no card
    int reach;
    Vec2 travel;
    Cell target;  // where the aim ends up
};

std::ostream& operator<<(std::ostream& os, const ReachCase& c) { return os << c.name; }

class ReachTest : public PlayerTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, AimStopsWhereTheBoardSays) {
    const ReachCase& c = GetParam();
    Board(c.map);
    if (c.action != CardSubject::walk) GiveCard(c.action, c.reach);
    // Held and not lifted, because a finished action sets the target back to the prisoner's own
    // cell.
    Hold(c.travel);
    EXPECT_EQ(State().prisoner.actionPosition, c.target) << g.Map();
}

// Walks and supply cards stop one cell short of a character, while weapons and the syringe take
// the character's cell: with the enemy at x 5 the targets are x 4 and x 5. A wall stops a gun one
// cell short, but the shovel may target it. With nothing in the way the smallest limit wins, so
// gun reach 4 from x 2 ends at x 6 although the finger went 7.
INSTANTIATE_TEST_SUITE_P(
    Player, ReachTest,
    ::testing::Values(
        ReachCase{"WalkStopsBeforeEnemy", Line("..P..K...."), CardSubject::walk, 0, {7, 0}, {4, 4}},
        ReachCase{"GunTargetsEnemyNotBeyond", Line("..P..K...."), CardSubject::gun, 4, {7, 0}, {5, 4}},
        ReachCase{"WalkStopsBeforeAlly", Line("A.P......."), CardSubject::walk, 0, {-5, 0}, {1, 4}},
        ReachCase{"KnifeTargetsAdjacentEnemy", Line("..PK......"), CardSubject::knife, 1, {3, 0}, {3, 4}},
        ReachCase{"SyringeTargetsEnemy", Line("..P..K...."), CardSubject::syringe, 3, {5, 0}, {5, 4}},
        ReachCase{"SupplyWalkStopsBeforeEnemy", Line("..P..K...."), CardSubject::cam, 4, {5, 0}, {4, 4}},
        ReachCase{"AdjacentWallLeavesNoReach", Line("..PW......"), CardSubject::walk, 0, {4, 0}, {2, 4}},
        ReachCase{"ShovelTargetsAdjacentWall", Line("..PW......"), CardSubject::shovel, 1, {4, 0}, {3, 4}},
        ReachCase{"GunStopsBeforeWall", Line("..P.W....."), CardSubject::gun, 4, {6, 0}, {3, 4}},
        ReachCase{"CardPickupDoesNotStopWalk", Line("..P.w....."), CardSubject::walk, 0, {7, 0}, {9, 4}},
        ReachCase{"OilDoesNotStopAim", Line("..P.o....."), CardSubject::gun, 4, {7, 0}, {6, 4}},
        ReachCase{"CardReachNearerThanEdge", Line("..P......."), CardSubject::rifle, 2, {7, 0}, {4, 4}},
        ReachCase{"EdgeNearerThanCardReach", Line(".P........"), CardSubject::rifle, 9, {-5, 0}, {0, 4}},
        ReachCase{"WalkToTheTopEdge", Column("..P......."), CardSubject::walk, 0, {0, 9}, {4, 9}},
        ReachCase{"WalkDownStopsBeforeEnemy", Column("K...P....."), CardSubject::walk, 0, {0, -4}, {4, 1}},
        ReachCase{"ShovelUpToWall", Column("....PW...."), CardSubject::shovel, 1, {0, 3}, {4, 5}},
        ReachCase{"GunUpStopsBeforeWall", Column("....P.W..."), CardSubject::gun, 4, {0, 5}, {4, 5}}),
    [](const ::testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

// On a tie between row and column the vertical wins: travel (2, 2) from (4, 4) aims up at (4, 6).
TEST_F(PlayerTest, EqualTravelAimsVertically) {
    Board(Line("....P....."));
    Hold({2, 2});
    EXPECT_EQ(State().prisoner.direction, kUp);
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{4, 6}));
}

// The path has to bend, so the touches are sent one by one. The first 0.4 to the right settles the
// direction; the last point is 4 up and 2 right, yet only the 2 counts.
TEST_F(PlayerTest, FirstMoveFixesTheDirection) {
    Board(Line("....P....."));
    Vec2 from = PlayerCell().ToWorld2();
    g.TouchDown(from);
    g.TouchMove(from + Vec2{0.4f, 0});
    g.TouchMove(from + Vec2{1, 3});
    g.TouchMove(from + Vec2{2, 4});
    EXPECT_EQ(State().prisoner.direction, kRight);
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{6, 4}));  // only the distance along the row changed
}

TEST_F(PlayerTest, AimMarkersCoverTheCellsUpToTheTarget) {
    Board(Line("....P....."));
    // Three cells to the left of x 4 are x 3, 2 and 1. The target gets a marker, his own cell does
    // not.
    Hold({-3, 0});
    std::vector<Cell> shown;
    for (const ObjectRef& m : pc().cursors)
        if (m && m->activeSelf()) shown.push_back(CellOf(m->position()));
    std::sort(shown.begin(), shown.end(), [](Cell a, Cell b) { return a.x < b.x; });
    EXPECT_EQ(shown, (std::vector<Cell>{{1, 4}, {2, 4}, {3, 4}}));
    g.TouchUp(PlayerCell().ToWorld2() + Vec2{-3, 0});
    for (const ObjectRef& m : pc().cursors) EXPECT_FALSE(m->activeSelf());
}

// The first walk ends at (4, 6), so the marker for one cell to the right must be at (5, 6).
// Markers still laid out from the old cell would show at (5, 4).
TEST_F(PlayerTest, MarkersMoveWithThePrisoner) {
    Board(Line("....P....."));
    Gesture({0, 2});
    ASSERT_TRUE(FinishAction());
    ASSERT_TRUE(g.UntilPlayerTurn());
    Hold({1, 0});
    int shown = 0;
    for (const ObjectRef& m : pc().cursors)
        if (m->activeSelf()) {
            ++shown;
            EXPECT_EQ(CellOf(m->position()), (Cell{5, 6}));
        }
    EXPECT_EQ(shown, 1);
}

// The finger goes two cells out and comes back before lifting. Only the final target counts, so
// turn, stamina and card are all kept.
TEST_F(PlayerTest, TargetOnOwnCellStartsNothing) {
    Board(Line("....P....."));
    CardController* card = GiveCard(CardSubject::gun, 3);
    Vec2 from = PlayerCell().ToWorld2();
    g.Drag({from, from + Vec2{2, 0}, from});
    g.Step();
    EXPECT_FALSE(State().prisoner.STARTACTION);
    EXPECT_TRUE(g.PlayerMayAim()) << "the turn stays with the prisoner";
    EXPECT_EQ(State().prisoner.stamina, 100);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), card);
    EXPECT_EQ(CountNamed("MuzzleFlash"), 0);
}

TEST_F(PlayerTest, CancelledTouchKeepsItsTargetForTheNextTouchToStart) {
    Board(Line("....P....."));
    Vec2 from = PlayerCell().ToWorld2();
    // A cancelled touch starts nothing but leaves the target at (6, 4) and its two markers. The
    // next touch that ends then starts the walk there, even one that sets no target itself.
    g.Drag({from, from + Vec2{2, 0}}, 3, /*cancel=*/true);
    EXPECT_FALSE(State().prisoner.STARTACTION);
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{6, 4}));
    int shown = 0;
    for (const ObjectRef& m : pc().cursors) shown += m->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2) << "the markers stay";
    g.Tap({4.5f, -1.2f});  // a touch off the board, which never moves the target
    ASSERT_TRUE(FinishAction());
    EXPECT_EQ(PlayerCell(), (Cell{6, 4}));
}

// The same tap as in the test above, but with no target left over from a cancelled touch, so
// nothing starts.
TEST_F(PlayerTest, TouchOffTheBoardStartsNothing) {
    Board(Line("....P....."));
    g.Tap({4.5f, -1.2f});  // between the board and the hand
    g.Step();
    EXPECT_FALSE(State().prisoner.STARTACTION);
    EXPECT_TRUE(g.PlayerMayAim());
}

// The pause is looked at when the gesture is made. The one made during the pause is lost, while
// the walk begun before the second pause still covers its three cells, x 4 to x 7.
TEST_F(PlayerTest, PausedGameTakesNoAimButARunningWalkGoesOn) {
    Board(Line("....P....."));
    g.gm()->GAMEPAUSED = true;
    Gesture({3, 0});
    EXPECT_FALSE(State().prisoner.STARTACTION);
    g.gm()->GAMEPAUSED = false;
    Gesture({3, 0});
    ASSERT_TRUE(State().prisoner.STARTACTION);
    g.gm()->GAMEPAUSED = true;
    ASSERT_TRUE(FinishAction());
    EXPECT_EQ(PlayerCell(), (Cell{7, 4}));
}

}  // namespace
}  // namespace zarvik::testing
