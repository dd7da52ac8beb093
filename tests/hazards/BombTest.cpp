/*
 * Checks what a bomb's blast covers and what it does to walls, characters, the prisoner and mines,
 * and how a bomb behaves while still in flight. Most tests lay out a board, drop a bomb, run until
 * it has fired and then look at the cells, the score or the log. Map rows are written top first,
 * so the row at index 4 of ten is y = 5.
 */
#include "hazards/HazardFixture.h"

#include "core/GameState.h"
#include "core/Layers.h"

namespace zarvik {
namespace {

// `cells` is counted by hand, so a mistake in the test's own computation of the expected cells
// shows up too.
struct PatternCase {
    Cell bomb;
    size_t cells;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its output.
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << "bomb at " << c.bomb.ToString();
}

class BombPattern : public HazardTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(BombPattern, CoversTheThreeByThreeCellsOnTheBoard) {
    const PatternCase& c = GetParam();
    Load(EmptyRows());
    auto bomb = DropBomb(c.bomb);
    UntilFired(bomb);

    // The comparison is of ordered lists, x first and then y, so BlastCells has to give its cells
    // in that order.
    std::vector<Cell> expected;
    for (int32_t x = c.bomb.x - 1; x <= c.bomb.x + 1; ++x)
        for (int32_t y = c.bomb.y - 1; y <= c.bomb.y + 1; ++y)
            if (x >= 0 && y >= 0 && x < 10 && y < 10) expected.push_back({x, y});
    ASSERT_EQ(expected.size(), c.cells);
    EXPECT_EQ(BlastCells(), expected);

    // The bomb goes 0.5 s after firing, the blast cells 0.5 s after they struck.
    g.StepSeconds(0.6);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(BlastCells().empty());
}

// A corner keeps 2 x 2 = 4 cells, an edge 2 x 3 = 6, and a bomb clear of the edges all 9.
INSTANTIATE_TEST_SUITE_P(Cells, BombPattern,
                         ::testing::Values(PatternCase{{0, 0}, 4}, PatternCase{{9, 9}, 4}, PatternCase{{0, 9}, 4},
                                           PatternCase{{0, 5}, 6}, PatternCase{{5, 9}, 6}, PatternCase{{9, 3}, 6},
                                           PatternCase{{5, 0}, 6}, PatternCase{{5, 5}, 9}));

// The bomb at (5,5) reaches x and y from 4 to 6. Both the object and its grid entry are checked,
// since a wall must leave both and the monitor must stay in both.
TEST_F(HazardTest, BlastKnocksDownWallsButNotTheExitMonitor) {
    Load({
        "..........",
        "..........",
        "..........",
        "......T...",  // (6,6)
        "....W.W.W.",  // (4,5) (6,5) and (8,5) outside the blast
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
    });
    auto bomb = DropBomb({5, 5});
    UntilFired(bomb);
    g.Step();
    BoardManager* bm = &g.board();
    EXPECT_TRUE(g.At({6, 6}, LayerSets::wall)) << g.Map();
    EXPECT_FALSE(bm->board.Empty({6, 6}));
    for (Cell gone : {Cell{4, 5}, Cell{6, 5}}) {
        EXPECT_FALSE(g.At(gone, LayerSets::wall)) << gone.ToString() << "\n" << g.Map();
        EXPECT_TRUE(bm->board.Empty(gone)) << gone.ToString();
    }
    EXPECT_TRUE(g.At({8, 5}, LayerSets::wall));
}

// The 3 passed to Load is added to each score: 13 for the enemy and -97 for the ally make -84. The
// ally does not count as a kill.
TEST_F(HazardTest, EnemiesAndAlliesInTheBlastAreKilledAndScored) {
    Load(
        {
            "..........",
            "..........",
            "..........",
            "..........",
            ".....K....",  // (5,5)
            "....A.....",  // (4,4)
            "..........",
            "..........",
            "..........",
            "..........",
        },
        3);
    auto bomb = DropBomb({5, 4});
    UntilFired(bomb);
    g.Step();
    EXPECT_FALSE(g.At({5, 5}, LayerSets::enemy)) << g.Map();
    EXPECT_FALSE(g.At({4, 4}, LayerSets::allied)) << g.Map();
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Score(), (10 + 3) + (-100 + 3));
}

// The blast around (4,2) ends at y = 1, one cell short of the enemy.
TEST_F(HazardTest, EnemyOutsideTheBlastIsUntouched) {
    Load({
        "..........", "..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "..........",
        "....K.....",  // (4,0), two cells from the bomb
    });
    UntilFired(DropBomb({4, 2}));
    EXPECT_TRUE(g.At({4, 0}, LayerSets::enemy));
    EXPECT_EQ(Kills(), 0);
}

// The three further frames give a second hit time to show while the blast cells are still there.
TEST_F(HazardTest, ABombBesideThePrisonerHitsHimOnce) {
    std::vector<std::string> rows = EmptyRows();
    rows[4] = ".....P....";  // (5,5)
    Load(rows);
    UntilFired(DropBomb({5, 4}));
    g.Step(3);
    EXPECT_EQ(g.prisoner()->hits, 1);
    EXPECT_EQ(g.prisoner()->lastHitBy, "bomb");
}

TEST_F(HazardTest, MineInTheBlastGoesWithoutExploding) {
    Load(EmptyRows());
    auto mine = DropMine({6, 6});
    auto bomb = DropBomb({5, 5});
    UntilFired(bomb);
    EXPECT_FALSE(mine);
    EXPECT_EQ(LogCount("Fire"), 0u);
    EXPECT_EQ(g.world->FindByName("MineExplosion"), nullptr);
}

// The bomb gets the turn one frame into its flight, and on each frame until it lands it must keep
// that turn and stay unfired.
TEST_F(HazardTest, BombWhoseTurnComesInFlightKeepsItUntilItLands) {
    Load(EmptyRows());
    GameObject& o = Drop(Objects::bomb, {1, 1});
    ComponentRef<BombScript> bomb = o.GetComponent<BombScript>();
    bomb->LaunchBomb({8, 1});
    g.Step();
    g.flow().Give(&o);
    ASSERT_TRUE(bomb->startLaunch);
    int flyingFrames = 0;
    // The limit of 600 frames ends the loop if the bomb never lands. The flight should take 7 / 8
    // s, about 52 frames, so the check for more than 30 leaves room.
    while (bomb && bomb->startLaunch) {
        EXPECT_EQ(g.flow().ACTIVECHARACTER.handle(), bomb.handle());
        EXPECT_FALSE(bomb->fired);
        g.Step();
        ASSERT_LT(++flyingFrames, 600);
    }
    EXPECT_GT(flyingFrames, 30);  // 7 cells at 8 cells a second
    UntilFired(bomb);
    EXPECT_EQ(CellOf(bomb->gameObject().position()), (Cell{8, 1}));
    EXPECT_EQ(BlastCells().size(), 9u);
    // Index 4 of nine cells ordered by x and then y is the middle one, which must be the landing
    // cell.
    EXPECT_EQ(BlastCells()[4], (Cell{8, 1}));
}

}  // namespace
}  // namespace zarvik
