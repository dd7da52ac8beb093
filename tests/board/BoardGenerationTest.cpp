#include <set>

#include "board/BoardFixture.h"
#include "core/GameState.h"
#include "hazards/BombScript.h"
#include "scenes/SceneTemplates.h"
#include "ui/AudioManager.h"

namespace zarvik {

namespace {

// Where everything of a freshly built level stands, checked before its first frame (the wall
// pruning acts in that frame).
void ExpectRegions(BoardManager& bm, const std::vector<GameObject*>& walls,
                   const std::vector<GameObject*>& enemies, GameObject* prisoner, GameObject* tv) {
    GameObject* container = bm.boardContainer.get();
    ASSERT_NE(container, nullptr);
    for (GameObject* w : walls) {
        Cell c = CellOfObject(w);
        EXPECT_TRUE(bm.InBorderBand(c)) << "wall at " << c.ToString();
        EXPECT_EQ(bm.board.Get(c), w) << "wall not recorded at " << c.ToString();
        EXPECT_EQ(w->parent(), container);
    }
    for (GameObject* e : enemies) {
        Cell c = CellOfObject(e);
        EXPECT_TRUE(bm.InBorderBand(c)) << "enemy at " << c.ToString();
        EXPECT_EQ(e->parent(), container);
    }
    ASSERT_NE(prisoner, nullptr);
    Cell p = CellOfObject(prisoner);
    EXPECT_TRUE(bm.InInnerField(p)) << "prisoner at " << p.ToString();
    EXPECT_EQ(prisoner->parent(), nullptr);
    ASSERT_NE(tv, nullptr);
    Cell m = CellOfObject(tv);
    EXPECT_GE(m.y, 1) << "monitor at " << m.ToString();
    EXPECT_EQ(bm.board.Get(m), tv);
    EXPECT_TRUE(bm.board.Empty({m.x, m.y - 1})) << "nothing may stand in front of the monitor at " << m.ToString();
    EXPECT_EQ(tv->parent(), nullptr);
}

}  // namespace

class BoardSeedTest : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    BoardSeedTest() : BoardTest(static_cast<uint64_t>(GetParam())) {}
};

// Over many seeds and the levels of the table: walls and enemies only in the band, the prisoner
// in the inner field, the monitor off row 0 with a free cell below; the next level keeps the
// same prisoner and monitor and moves them, under the same rules.
TEST_P(BoardSeedTest, EveryLevelKeepsItsRegions) {
    int level = 1 + GetParam() % 10;
    BuildLevel(level);
    EXPECT_EQ(Walls().size(), static_cast<size_t>(bm().MAXWALLS));
    EXPECT_EQ(Tagged(Tags::Enemy).size(), static_cast<size_t>(LevelVariables::TotalEnemies()));
    EXPECT_EQ(Monitors().size(), 1u);
    GameObject* prisoner = bm().player.get();
    GameObject* tv = bm().tvWallExit.get();
    ExpectRegions(bm(), Walls(), Tagged(Tags::Enemy), prisoner, tv);
    EXPECT_EQ(IncompleteLines(), 0u);
    EXPECT_TRUE(gm().GAMESTART);

    g.Step();
    gm().INFINITE = true;  // level 10 goes on into the endless levels instead of the ending
    ObjectHandle prisonerHandle = prisoner->handle(), tvHandle = tv->handle();
    gm().GoNextLevel();
    ASSERT_EQ(gm().level, level + 1);
    // The old level's walls and enemies wait for the frame's end; these are the new ones.
    std::vector<GameObject*> walls = Walls(), enemies = Tagged(Tags::Enemy);
    EXPECT_EQ(walls.size(), static_cast<size_t>(bm().MAXWALLS));
    EXPECT_EQ(enemies.size(), static_cast<size_t>(LevelVariables::TotalEnemies()));
    ASSERT_EQ(bm().player.handle(), prisonerHandle);
    ASSERT_EQ(bm().tvWallExit.handle(), tvHandle);
    EXPECT_TRUE(prisoner->activeSelf());
    ExpectRegions(bm(), walls, enemies, prisoner, tv);
    g.Step();
    EXPECT_EQ(Monitors().size(), 1u);
    EXPECT_NE(g.player(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardSeedTest, ::testing::Range(1, 31));

TEST_F(BoardTest, ZeroCountsPlaceNothingOfThatKindAndStillTheRest) {
    bm().MAXWALLS = 0;
    bm().MAXOIL = 0;
    State().levelVars = {};
    State().levelVars[Objects::knifeEnemy] = 2;
    State().levelVars[Objects::eyecard] = 1;
    bm().BuildBoardAndStart();
    EXPECT_TRUE(Walls().empty());
    EXPECT_TRUE(Tagged(Tags::OilStain).empty());
    EXPECT_EQ(Tagged(Tags::Enemy).size(), 2u);
    EXPECT_EQ(Tagged(Tags::Card).size(), 1u);
    EXPECT_EQ(Monitors().size(), 1u);
    EXPECT_NE(bm().player.get(), nullptr);
    EXPECT_EQ(IncompleteLines(), 0u);
}

// More than a region holds: what fits is placed, one line says what was left out, and the
// prisoner and the monitor are always there.
struct FullCase {
    const char* name;
    int walls, oil, knives;
    size_t wallsPlaced, knivesPlaced;
    bool fallback;  // the prisoner and monitor go to cells outside their rules
};

class FullRegionTest : public BoardTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullRegionTest, PlacesWhatFitsAndLogsOneLine) {
    const FullCase& fc = GetParam();
    bm().MAXWALLS = fc.walls;
    bm().MAXOIL = fc.oil;
    State().levelVars = {};
    State().levelVars[Objects::knifeEnemy] = fc.knives;
    bm().BuildBoardAndStart();
    EXPECT_EQ(Walls().size(), fc.wallsPlaced);
    EXPECT_EQ(Tagged(Tags::Enemy).size(), fc.knivesPlaced);
    EXPECT_EQ(IncompleteLines(), 1u);
    GameObject* prisoner = bm().player.get();
    GameObject* tv = bm().tvWallExit.get();
    ASSERT_NE(prisoner, nullptr);
    ASSERT_NE(tv, nullptr);
    Cell p = CellOfObject(prisoner), m = CellOfObject(tv);
    EXPECT_NE(p, m);
    for (GameObject* w : Walls()) {
        EXPECT_NE(CellOfObject(w), p);
        EXPECT_NE(CellOfObject(w), m);
    }
    if (!fc.fallback) {
        EXPECT_TRUE(bm().InInnerField(p));
    }
    // The level still plays: frames go by and the prisoner gets his turn.
    EXPECT_TRUE(g.UntilPlayerTurn(600)) << g.Map();
}

INSTANTIATE_TEST_SUITE_P(Cases, FullRegionTest,
                         ::testing::Values(FullCase{"BandFullOfWalls", 200, 0, 3, 92, 0, false},
                                           FullCase{"EnemiesOverflowTheBand", 90, 0, 5, 90, 2, false},
                                           FullCase{"WholeBoardFull", 200, 200, 0, 92, 0, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BoardTest, SupplyCardOnAFullBoardPlacesNothingButPlaysTheReleaseSound) {
    std::vector<std::string> rows(10, std::string(10, 'o'));
    rows[0][0] = 'W';
    rows[5][5] = 'e';
    g.LoadBoard(rows);
    AudioSource* release = AudioManager::instance()->release.get();
    ASSERT_NE(release, nullptr);
    ASSERT_FALSE(release->IsPlaying());
    size_t cards = Tagged(Tags::Card).size();
    bm().SpawnSupplieCard();
    EXPECT_EQ(Tagged(Tags::Card).size(), cards);
    EXPECT_EQ(world().FindByName(Templates().cardAppearance.name), nullptr);
    EXPECT_TRUE(release->IsPlaying());
}

// The drop lands on a cell free of walls, oil and cards (characters do not block it), the draw
// picks an eye card up to 49 and a weapon card from 50; the pickup joins the level's container
// but not the board grid.
TEST_F(BoardTest, SupplyCardsLandOnFreeCellsByTheDraw) {
    std::vector<std::string> rows(10, std::string(10, 'o'));
    rows[9][2] = '.';  // (2, 0)
    rows[3][7] = 'K';  // (7, 6): an enemy does not block a drop
    g.LoadBoard(rows);
    GameRandom().Inject({0, 49});  // the first of two candidates, then an eye card
    bm().SpawnSupplieCard();
    GameRandom().Inject({0, 50});  // the one left, then a weapon card
    bm().SpawnSupplieCard();
    EXPECT_EQ(GameRandom().injectedLeft(), 0u);

    GameObject* eye = g.At({2, 0}, LayerSets::card);
    GameObject* weapon = g.At({7, 6}, LayerSets::card);
    ASSERT_NE(eye, nullptr) << g.Map();
    ASSERT_NE(weapon, nullptr) << g.Map();
    EXPECT_EQ(eye->name(), Templates().Of(Objects::eyecard).name);
    EXPECT_EQ(weapon->name(), Templates().Of(Objects::weaponCard).name);
    EXPECT_EQ(eye->parent(), bm().boardContainer.get());
    EXPECT_EQ(bm().board.Get({2, 0}), nullptr);

    GameObject* effect = world().FindByName(Templates().cardAppearance.name);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), nullptr);
    g.StepSeconds(0.7);
    EXPECT_EQ(world().FindByName(Templates().cardAppearance.name), nullptr);

    // A weapon drop of the tutorial on the now full board: nothing more.
    bm().SpawnWeaponCard();
    EXPECT_EQ(Tagged(Tags::Card).size(), 2u);
}

TEST_F(BoardTest, GameOverBoardLeavesNothingTaggedAndTheNextGameStartsAfresh) {
    BuildLevel(5);
    g.Step();
    bm().SpawnSupplieCard();
    bm().GameOverBoard();
    g.Step();
    for (const char* tag : {Tags::Card, Tags::Enemy, Tags::Wall, Tags::Player, Tags::OilStain})
        EXPECT_TRUE(Tagged(tag).empty()) << tag;
    EXPECT_FALSE(bm().gameObject().activeSelf());
    EXPECT_EQ(bm().player.get(), nullptr);
    EXPECT_EQ(bm().tvWallExit.get(), nullptr);
    EXPECT_TRUE(bm().boardContainer->transform.children.empty());

    // The next game switches the board on and builds both anew.
    gm().GAMESTART = false;
    gm().StartGame();
    EXPECT_TRUE(bm().gameObject().activeInHierarchy());
    EXPECT_EQ(Monitors().size(), 1u);
    ASSERT_NE(bm().player.get(), nullptr);
    EXPECT_TRUE(bm().player->activeInHierarchy());
    EXPECT_EQ(Walls().size(), static_cast<size_t>(bm().MAXWALLS));
}

// A new game while an old monitor still stands: the replacement is the one that stays.
TEST_F(BoardTest, RebuildingInOneFrameLeavesOneMonitor) {
    BuildLevel(1);
    g.Step();
    bm().BuildBoardAndStart();
    g.Step();
    ASSERT_EQ(Monitors().size(), 1u);
    EXPECT_EQ(TeleTvSuppliesAndDoor::instance(), Monitor());
}

}  // namespace zarvik

namespace zarvik {
namespace {

// A blast in a corner leaves the ring of colliders just outside the board standing (a blast
// takes walls, and the ring is in the wall layer).
TEST(BoardEdge, ACornerBlastLeavesTheOuterCollidersStanding) {
    TestGame g(3);
    g.LoadBoard(std::vector<std::string>(10, ".........."));
    const size_t outer = g.world->FindAllWithTag(Tags::BoardCollider).size();
    ASSERT_EQ(outer, 4u);
    ComponentRef<BombScript> bomb =
        g.world->Instantiate(Templates().Of(Objects::bomb), Cell{0, 0}.ToWorld()).GetComponent<BombScript>();
    ASSERT_TRUE(g.StepUntil([&] { return bomb && bomb->fired; }, 600));
    g.Step(2);
    EXPECT_EQ(g.world->FindAllWithTag(Tags::BoardCollider).size(), outer);
}

}  // namespace
}  // namespace zarvik
