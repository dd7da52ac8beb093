/*
 * Fills a save record by hand, has the board manager load it, and checks the objects, the grid,
 * the prisoner's state and the turn cycle that result. The record has a world layer and a
 * character layer, so one cell can name something in each. It must be complete before the load,
 * which builds the board at once. Frames are stepped afterwards only where a test needs the
 * monitor to react or objects to settle.
 */
#include <algorithm>

#include "board/BoardFixture.h"
#include "core/GameState.h"
#include "savefile/SavedGameboard.h"

namespace zarvik {

class RestoreBoardTest : public BoardTest {
protected:
    SavedGameboard saved;
    // Both layers are indexed column first, x then y. The casts would turn a negative coordinate
    // into a huge index, so the cell must lie on the board.
    void SetWorld(Cell c, Objects k) { saved.world[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = k; }
    void SetCharacter(Cell c, Objects k) {
        saved.characters[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = k;
    }
    // Compares addresses, so pass a live object: null would match a reference that itself reads as
    // null.
    bool InCycle(const GameObject* o) {
        return std::any_of(gm().characters.begin(), gm().characters.end(),
                           [&](const ObjectRef& r) { return r.get() == o; });
    }
};

TEST_F(RestoreBoardTest, RebuildsEveryKindOnItsCellAndAppliesThePrisonersState) {
    SetCharacter({4, 5}, Objects::player);
    SetCharacter({7, 2}, Objects::knifeEnemy);
    SetCharacter({3, 8}, Objects::gunEnemy);
    SetCharacter({8, 8}, Objects::allied);
    SetCharacter({2, 2}, Objects::bomb);
    SetWorld({6, 6}, Objects::tvWall);
    SetWorld({0, 0}, Objects::wall);
    SetWorld({1, 1}, Objects::oilStain);
    SetWorld({5, 1}, Objects::weaponCard);
    SetWorld({5, 2}, Objects::eyecard);
    SetWorld({8, 1}, Objects::trap);
    SetWorld({1, 8}, Objects::fogTrap);
    SetWorld({9, 3}, Objects::mine);
    SetWorld({3, 8}, Objects::oilStain);  // under the gun enemy, who takes the grid entry
    // None of these equals what a newly supplied prisoner gets (100, 3, no shield), so finding
    // them after the load proves they came from the record.
    saved.stamina = 42;
    saved.lifes = 2;
    saved.shield = true;
    bm().LoadBoardAndStart(saved);

    GameObject* prisoner = bm().player.get();
    ASSERT_NE(prisoner, nullptr);
    EXPECT_EQ(CellOfObject(prisoner), (Cell{4, 5}));
    EXPECT_EQ(bm().board.Get({4, 5}), prisoner);
    // He and the monitor hang under no parent, while the rest of the board sits in the container:
    // these two go on into the next level.
    EXPECT_EQ(prisoner->parent(), nullptr);
    EXPECT_EQ(State().prisoner.stamina, 42);
    EXPECT_EQ(State().prisoner.lifes, 2);
    EXPECT_TRUE(State().prisoner.shieldOn);

    GameObject* tv = bm().tvWallExit.get();
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(CellOfObject(tv), (Cell{6, 6}));
    EXPECT_EQ(tv->parent(), nullptr);
    EXPECT_EQ(Monitors().size(), 1u);

    struct Expect {
        Cell c;
        LayerMask mask;
    };
    // Cell (3, 8) is listed twice, as the mask tells the gun enemy from the oil under it. The fog
    // trap is looked up with a broad mask, so the tag count below is what identifies it.
    for (Expect e : {Expect{{0, 0}, LayerSets::wall}, Expect{{1, 1}, LayerSets::oil}, Expect{{5, 1}, LayerSets::card},
                     Expect{{5, 2}, LayerSets::card}, Expect{{8, 1}, LayerSets::trap},
                     Expect{{1, 8}, LayerSets::characters | LayerSets::world}, Expect{{9, 3}, LayerSets::mine},
                     Expect{{7, 2}, LayerSets::enemy}, Expect{{3, 8}, LayerSets::enemy},
                     Expect{{8, 8}, LayerSets::allied}, Expect{{3, 8}, LayerSets::oil}}) {
        GameObject* o = g.At(e.c, e.mask);
        ASSERT_NE(o, nullptr) << e.c.ToString() << "\n" << g.Map();
        EXPECT_EQ(o->parent(), bm().boardContainer.get()) << e.c.ToString();
    }
    EXPECT_EQ(Tagged(Tags::FogTrap).size(), 1u);
    EXPECT_EQ(bm().board.Get({3, 8}), g.At({3, 8}, LayerSets::enemy));
    EXPECT_EQ(g.At({2, 2}, LayerSets::characters), nullptr);  // a lit bomb is not rebuilt
    EXPECT_TRUE(Tagged(Tags::Bomb).empty());

    // The first cycle was built when the prisoner was created: it holds what came before him in
    // the scan (column by column), not what came after.
    EXPECT_TRUE(InCycle(g.At({3, 8}, LayerSets::enemy)));
    // The prisoner is in column 4: the gun enemy in column 3 came before him, these two in columns
    // 7 and 8 after.
    EXPECT_FALSE(InCycle(g.At({7, 2}, LayerSets::enemy)));
    EXPECT_FALSE(InCycle(g.At({8, 8}, LayerSets::allied)));
    EXPECT_TRUE(gm().GAMESTART);
    EXPECT_FALSE(gm().GAMEPAUSED);
    // Leaving out the lit bomb does not count as an incomplete board.
    EXPECT_EQ(IncompleteLines(), 0u);
}

TEST_F(RestoreBoardTest, SuppliesAPrisonerAndAMonitorWhenTheRecordHasNone) {
    SetCharacter({7, 2}, Objects::knifeEnemy);
    // The record names no prisoner these could belong to, so the one supplied instead must start
    // with full values.
    saved.stamina = 42;
    saved.lifes = 1;
    saved.shield = true;
    bm().LoadBoardAndStart(saved);

    GameObject* prisoner = bm().player.get();
    ASSERT_NE(prisoner, nullptr);
    EXPECT_TRUE(bm().InInnerField(CellOfObject(prisoner)));
    EXPECT_EQ(State().prisoner.stamina, 100);
    EXPECT_EQ(State().prisoner.lifes, 3);
    EXPECT_FALSE(State().prisoner.shieldOn);
    ASSERT_EQ(Monitors().size(), 1u);
    Cell m = CellOfObject(bm().tvWallExit.get());
    // The monitor is served from the cell below it, so it cannot stand in row 0.
    EXPECT_GE(m.y, 1);
    // Created after the scan, he starts a cycle that holds everyone.
    EXPECT_TRUE(InCycle(g.At({7, 2}, LayerSets::enemy)));
    // The monitor settles whether it is a door during a frame, so one has to run before the check.
    g.Step();
    EXPECT_FALSE(Monitor()->becomeDoor);
}

TEST_F(RestoreBoardTest, ARecordWithoutEnemiesOpensTheDoorOnTheFirstFrame) {
    SetCharacter({4, 4}, Objects::player);
    SetWorld({2, 7}, Objects::tvWall);
    bm().LoadBoardAndStart(saved);
    g.Step();
    ASSERT_NE(Monitor(), nullptr);
    EXPECT_TRUE(Monitor()->becomeDoor);
}

// A record that names the monitor or the prisoner twice keeps the first of each, and says so.
TEST_F(RestoreBoardTest, ASecondMonitorOrPrisonerIsDropped) {
    // First means first in the scan by columns, not first set here: x = 4 comes before x = 5, and
    // the monitor at x = 2 before the one at x = 7.
    SetCharacter({4, 4}, Objects::player);
    SetCharacter({5, 5}, Objects::player);
    SetWorld({2, 7}, Objects::tvWall);
    SetWorld({7, 7}, Objects::tvWall);
    bm().LoadBoardAndStart(saved);
    g.Step();
    EXPECT_EQ(Tagged(Tags::Player).size(), 1u);
    EXPECT_EQ(CellOfObject(bm().player.get()), (Cell{4, 4}));
    ASSERT_EQ(Monitors().size(), 1u);
    EXPECT_EQ(CellOfObject(bm().tvWallExit.get()), (Cell{2, 7}));
    // Two objects were dropped, yet the board reports them in a single line.
    EXPECT_EQ(IncompleteLines(), 1u);
}

// Saved at rest in front of the monitor, he was served there: each continue drops no new card,
// and leaving and coming back is a new visit as ever.
TEST_F(RestoreBoardTest, APrisonerRestoredInFrontOfTheMonitorGetsNoSecondCard) {
    SetCharacter({6, 5}, Objects::player);
    SetWorld({6, 6}, Objects::tvWall);
    // An enemy keeps the monitor from becoming a door, so a card could really drop and its absence
    // means something.
    SetCharacter({0, 0}, Objects::knifeEnemy);
    bm().LoadBoardAndStart(saved);
    g.Step(30);
    EXPECT_TRUE(Tagged(Tags::Card).empty());
    bm().player->SetPosition(Cell{5, 5}.ToWorld());
    // The monitor has to see him gone for a frame; moved away and back within one frame, he would
    // seem never to have left.
    g.Step();
    bm().player->SetPosition(Cell{6, 5}.ToWorld());
    g.Step();
    EXPECT_EQ(Tagged(Tags::Card).size(), 1u);
}

}  // namespace zarvik
