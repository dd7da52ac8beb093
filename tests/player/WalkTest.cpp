/*
 * Checks walks from the lift of the finger to rest: cells covered, stamina paid and how the turn
 * ends. Each cell costs one stamina, and a walk can be cut short by empty stamina, a trap, a mine
 * or an oil slide. The tests wait for the running-action flag to drop and then read position and
 * stamina; the oil tests first queue the random draws so that the slide is predictable.
 */
#include "core/GameState.h"
#include "player/PlayerFixture.h"

namespace zarvik::testing {
namespace {

// Three cells from x 4 end at x 1 and take 100 to 97. Afterwards the target is his own cell again
// and the direction is zero, so no aim is left over.
TEST_F(PlayerTest, WalkOfNCellsCostsN) {
    Board(Line("....P....."));
    Gesture({-3, 0});
    ASSERT_TRUE(State().prisoner.STARTACTION);
    ASSERT_TRUE(FinishAction());
    EXPECT_EQ(PlayerCell(), (Cell{1, 4}));
    EXPECT_EQ(g.player()->position(), (Vec3{1, 4, 0}));
    EXPECT_EQ(State().prisoner.stamina, 97);
    EXPECT_EQ(State().prisoner.actionPosition, State().prisoner.playerStartPos);
    EXPECT_EQ(State().prisoner.direction, (Cell{}));
}

TEST_F(PlayerTest, StaminaRunningOutFreezesTheWalkWithoutEndingTheTurn) {
    Board(Line("..P......."));
    State().prisoner.stamina = 2;
    Gesture({4, 0});
    // Steps for a fixed time instead of waiting for the action to finish, because a frozen walk
    // keeps its flag up.
    g.StepSeconds(3);
    EXPECT_EQ(PlayerCell(), (Cell{4, 4}));
    EXPECT_EQ(State().prisoner.stamina, 0);
    EXPECT_TRUE(State().prisoner.STARTACTION) << "frozen where it stands";
    EXPECT_EQ(g.gm()->ACTIVECHARACTER.get(), g.player()) << "the turn is not ended";
}

// The same stamina of 2, but the path is two cells long: arriving decides, so reaching 0 on the
// last cell ends the walk normally.
TEST_F(PlayerTest, StaminaRunningOutOnTheLastCellEndsTheWalk) {
    Board(Line("..P......."));
    State().prisoner.stamina = 2;
    Gesture({2, 0});
    ASSERT_TRUE(FinishAction());
    EXPECT_EQ(PlayerCell(), (Cell{4, 4}));
    EXPECT_EQ(State().prisoner.stamina, 0);
}

// One stopped walk. The cost counts the cells really walked, so travel 5 with a stop two cells
// away costs 2.
struct StopCase {
    const char* name;
    std::string row;
    float travel;
    Cell stop;
    int cost;
};
std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.name; }

class WalkStopTest : public PlayerTest, public ::testing::WithParamInterface<StopCase> {};

// A trap or a mine ends the walk on its cell, once: the next character gets the very next turn.
TEST_P(WalkStopTest, EndsTheWalkOnItsCellOnce) {
    const StopCase& c = GetParam();
    Board(Line(c.row));
    // Read before the gesture, so the difference shows how often this walk passed the turn on.
    int turn = g.gm()->turnIndex;
    Gesture({c.travel, 0});
    ASSERT_TRUE(FinishAction()) << g.Map();
    EXPECT_EQ(g.player()->position(), c.stop.ToWorld());
    EXPECT_EQ(State().prisoner.stamina, 100 - c.cost);
    EXPECT_EQ(g.gm()->turnIndex, turn + 1) << "the turn was ended more than once";
}

INSTANTIATE_TEST_SUITE_P(Player, WalkStopTest,
                         ::testing::Values(StopCase{"TrapMidPath", "..P.t.....", 5, {4, 4}, 2},
                                           StopCase{"TrapOnLastCell", "..P.t.....", 2, {4, 4}, 2},
                                           StopCase{"MineMidPath", "..P.m.....", 5, {4, 4}, 2},
                                           StopCase{"MineOnLastCell", "..P.m.....", 2, {4, 4}, 2}),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

// One slide. The first two draws are board coordinates, not distances, and the third picks the
// axis: in these rows 0, 10 and 49 slide along the row and 70 along the column. For travel 6 the
// path ends at x 8, four cells past the oil, so a drawn x of 7 is kept; the cost is 2 cells to the
// oil plus 3 slid.
struct SlideCase {
    const char* name;
    std::string row;
    float travel;
    int drawX, drawY, drawDirection;  // the three draws of the slide
    Cell end;
    int cost;
};
std::ostream& operator<<(std::ostream& os, const SlideCase& c) { return os << c.name; }

class OilSlideTest : public PlayerTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(OilSlideTest, SlidesWithinTheReachOfTheRestOfThePath) {
    const SlideCase& c = GetParam();
    Board(Line(c.row));
    // Queued before the gesture and in the order the slide draws them. The later check that none
    // are left shows that the slide took place and used all three.
    g.services.random.Inject({c.drawX, c.drawY, c.drawDirection});
    Gesture({c.travel, 0});
    ASSERT_TRUE(FinishAction()) << g.Map();
    EXPECT_EQ(g.services.random.injectedLeft(), 0u);
    EXPECT_EQ(g.player()->position(), c.end.ToWorld()) << g.Map();
    EXPECT_EQ(State().prisoner.stamina, 100 - c.cost);
}

// Oil at (4, 4); the prisoner starts at (2, 4).
INSTANTIATE_TEST_SUITE_P(
    Player, OilSlideTest,
    ::testing::Values(
        // On the path's last cell the slide still reaches one cell: x 8 is clamped to 5.
        SlideCase{"LastCellHorizontal", "..P.o.....", 2, 8, 1, 10, {5, 4}, 3},
        SlideCase{"LastCellVertical", "..P.o.....", 2, 0, 8, 70, {4, 5}, 3},
        SlideCase{"LeftOfTheOil", "..P.o.....", 2, 0, 0, 49, {3, 4}, 3},
        SlideCase{"ClampedBackOntoTheOil", "..P.o.....", 2, 4, 4, 0, {4, 4}, 2},
        SlideCase{"ClampedOntoTheOilMidPath", "..P.o.....", 5, 4, 2, 0, {4, 4}, 2},
        SlideCase{"MidPathReachesFurther", "..P.o.....", 6, 7, 2, 0, {7, 4}, 5},
        SlideCase{"StopsBeforeAnEnemy", "..P.o.K...", 3, 8, 4, 0, {5, 4}, 3}),
    [](const ::testing::TestParamInfo<SlideCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerTest, WalkingAcrossACardDoesNotTakeItButStoppingOnItDoes) {
    Board(Line("..P.w.w..."));
    Gesture({4, 0});
    ASSERT_TRUE(FinishAction());
    // A second for the pickup to finish before the cards are looked for.
    g.StepSeconds(1);
    EXPECT_NE(g.At({4, 4}, LayerSets::card), nullptr) << "walked across";
    EXPECT_EQ(g.At({6, 4}, LayerSets::card), nullptr) << "came to rest on it";
}

// Digging uses up a turn, so the walk has to wait for the next one. It passes x 3, where the wall
// stood, and ends at x 2 + 5 = 7.
TEST_F(PlayerTest, ShovelOpensAWallForALaterWalk) {
    Board(Line("..PW......"));
    GiveCard(CardSubject::shovel, 1);
    Gesture({1, 0});
    g.Step();
    ASSERT_TRUE(g.UntilPlayerTurn());
    Gesture({5, 0});
    ASSERT_TRUE(FinishAction());
    EXPECT_EQ(PlayerCell(), (Cell{7, 4}));
}

}  // namespace
}  // namespace zarvik::testing
