// The bat, the bomber and the ally: a random free neighbour each turn, and their attacks.
#include "EnemyBoard.h"
#include "core/GameState.h"
#include "enemies/AlliedController.h"
#include "enemies/BatEnemyController.h"
#include "enemies/BomberEnemy.h"
#include "hazards/BombScript.h"

using namespace zarvik;

namespace {

// --- Bat -------------------------------------------------------------------------------

class Bat : public EnemyBoard {};

// The attack takes the place of the wander. The draw of 0 would have sent the bat left to (3, 4),
// so staying on (4, 4) shows that no move was made.
TEST_F(Bat, StunsAFreePrisonerForOneCycleWithoutHurtingHim) {
    Load({{'V', {4, 4}}, {'P', {5, 4}}});
    auto* bat = At<BatEnemyController>({4, 4});
    GameRandom().Inject({0});  // the move it would have made
    ASSERT_EQ(PlayTurn(&bat->gameObject()), 1);
    EXPECT_EQ(CellOfObject(&bat->gameObject()), (Cell{4, 4}));
    EXPECT_EQ(flow().holdPlayer, 1);
    EXPECT_TRUE(prisoner().LOCKED);
    EXPECT_EQ(prisoner().hits, 0);
    auto hits = Named(g.hitEffect.name);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(CellOfObject(hits[0]), (Cell{5, 4}));
    ASSERT_TRUE(bat->cursor);
    EXPECT_TRUE(bat->cursor->activeSelf());
    EXPECT_EQ(CellOfObject(bat->cursor.get()), (Cell{5, 4}));
    EXPECT_EQ(flow().holds, 1);
}

// A hold with two cycles left must stay at 2, not drop to the bat's own length of 1. Apart from
// the sound nothing shows: no hit effect and no marker.
TEST_F(Bat, APrisonerAlreadyHeldOnlyHearsIt) {
    Load({{'V', {4, 4}}, {'P', {4, 5}}});
    prisoner().LOCKED = true;
    flow().holdPlayer = 2;
    auto* bat = At<BatEnemyController>({4, 4});
    int sounds = Plays("BatAudio");
    GameRandom().Inject({0});
    ASSERT_EQ(PlayTurn(&bat->gameObject()), 1);
    EXPECT_EQ(Plays("BatAudio"), sounds + 1);
    EXPECT_EQ(flow().holdPlayer, 2);
    EXPECT_TRUE(Named(g.hitEffect.name).empty());
    EXPECT_FALSE(bat->cursor->activeSelf());
}

struct BatMove {
    const char* what;
    // Extra pieces around the bat; which of them block decides how the free cells are numbered.
    std::vector<std::pair<char, Cell>> around;
    Cell bat;
    int draw;  // index among the free candidates; out of range aborts the test program
    Cell expected;
};

class BatWander : public EnemyBoard, public ::testing::WithParamInterface<BatMove> {};

TEST_P(BatWander, MovesToTheDrawnFreeNeighbour) {
    const BatMove& c = GetParam();
    Load({{'V', c.bat}, {'P', {9, 9}}}, c.around);
    GameObject* bat = CharacterAt(c.bat);
    GameRandom().Inject({c.draw});
    ASSERT_GT(PlayTurn(bat), 0);
    EXPECT_EQ(CellOfObject(bat), c.expected) << c.what << "\n" << g.Map();
}

// The candidates are numbered left, up, right, down, with blocked cells and cells off the board
// left out first. In the corner (0, 0) only up and right remain, so they become 0 and 1. With
// walls left and right, up is 0 and down is 1. In the last row none of the pieces blocks, so 1 is
// still up.
const BatMove kBatMoves[] = {
    {"corner: up is the first of two", {}, {0, 0}, 0, {0, 1}},
    {"corner: right is the second of two", {}, {0, 0}, 1, {1, 0}},
    {"open: down is the fourth", {}, {4, 4}, 3, {4, 3}},
    {"walls of the grid are skipped", {{'W', {3, 4}}, {'W', {5, 4}}}, {4, 4}, 1, {4, 3}},
    {"allies are skipped", {{'A', {3, 4}}, {'A', {4, 5}}, {'W', {5, 4}}}, {4, 4}, 0, {4, 3}},
    {"oil, cards, mines and traps do not stop it",
     {{'o', {3, 4}}, {'m', {4, 5}}, {'t', {5, 4}}, {'f', {4, 3}}},
     {4, 4},
     1,
     {4, 5}},
};
INSTANTIATE_TEST_SUITE_P(Bat, BatWander, ::testing::ValuesIn(kBatMoves));

TEST_F(Bat, AnEnemyCellIsNeverAMoveTarget) {
    Load({{'K', {3, 4}}, {'V', {4, 4}}, {'A', {4, 5}}, {'W', {5, 4}}, {'P', {9, 9}}});
    // The knife must stay beside the bat; if it walked away, left would become a candidate and
    // index 0 would mean (3, 4).
    Pin({3, 4});
    GameObject* bat = CharacterAt({4, 4});
    GameRandom().Inject({0});  // the only candidate: down
    ASSERT_GT(PlayTurn(bat), 0);
    EXPECT_EQ(CellOfObject(bat), (Cell{4, 3}));
    // The draw is used up even though there is only one cell to choose from.
    EXPECT_EQ(GameRandom().injectedLeft(), 0u);
}

// At first all four neighbours are taken. Once the left wall is gone, (3, 4) is the only free
// cell, so index 0 must lead there; a board that remembered the wall would leave the bat nowhere
// to go.
TEST_F(Bat, AWallRemovedFromTheBoardNoLongerBlocks) {
    Load(
        {{'W', {3, 4}}, {'W', {5, 4}}, {'A', {4, 5}}, {'A', {4, 3}}, {'V', {4, 4}}, {'P', {9, 9}}});
    GameObject* wall = g.At({3, 4}, LayerSets::wall);
    ASSERT_NE(wall, nullptr);
    world().Destroy(wall->handle());
    g.Step();  // the prisoner still holds the turn while the wall goes
    GameObject* bat = CharacterAt({4, 4});
    GameRandom().Inject({0});
    ASSERT_GT(PlayTurn(bat), 0);
    EXPECT_EQ(CellOfObject(bat), (Cell{3, 4}));
}

// The invisible prisoner's cell stays in the draw, so index 2 still means right. Drawing it costs
// the bat its move and the turn ends with 1; the next draw, 0, takes it left to (3, 4).
TEST_F(Bat, NextToAnInvisiblePrisonerItWandersButNeverOntoHim) {
    Load({{'V', {4, 4}}, {'P', {5, 4}}});
    State().prisoner.invisible = 3;
    GameObject* bat = CharacterAt({4, 4});
    GameRandom().Inject({2});  // left, up, right = his cell
    ASSERT_EQ(PlayTurn(bat), 1);
    EXPECT_EQ(CellOfObject(bat), (Cell{4, 4}));
    GameRandom().Inject({0});
    ASSERT_GT(PlayTurn(bat), 1);
    EXPECT_EQ(CellOfObject(bat), (Cell{3, 4}));
    EXPECT_EQ(flow().holdPlayer, 0);
    EXPECT_FALSE(prisoner().LOCKED);
}

// --- Bomber ------------------------------------------------------------------------------

class Bomber : public EnemyBoard {};

// The throw sets the bomber's own lock to 2, so it rests through the same counter and stars as a
// stunned enemy. The two turns after the throw bring the count to 0 without a step.
TEST_F(Bomber, ThrowsAtAPrisonerThreeCellsAwayThenRestsTwoTurnsUnderStars) {
    Load({{'P', {1, 4}}, {'B', {4, 4}}});
    auto* bomber = At<BomberEnemy>({4, 4});
    GameObject& b = bomber->gameObject();
    ASSERT_EQ(PlayTurn(&b), 1);
    auto bombs = Tagged(Tags::Bomb);
    ASSERT_EQ(bombs.size(), 1u);
    auto* script = bombs[0]->GetComponent<BombScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->positionToGo, (Vec3{1, 4, 0}));
    EXPECT_TRUE(script->startLaunch || script->bombReady);
    EXPECT_EQ(bomber->enemyLocker->lockedTurns, 2);
    g.Step();
    EXPECT_TRUE(bomber->enemyLocker->starsParticles->IsPlaying());
    ASSERT_EQ(PlayTurn(&b), 1);
    ASSERT_EQ(PlayTurn(&b), 1);
    EXPECT_EQ(bomber->enemyLocker->lockedTurns, 0);
    EXPECT_EQ(CellOfObject(&b), (Cell{4, 4}));
}

// The line is clear, so the distance of two alone rules out the throw. Index 2 is right, which
// takes the bomber to (5, 4).
TEST_F(Bomber, ThePrisonerTwoCellsAwayIsNoTargetAndItWanders) {
    Load({{'P', {2, 4}}, {'B', {4, 4}}});
    GameObject* b = CharacterAt({4, 4});
    GameRandom().Inject({2});  // left, up, right
    ASSERT_GT(PlayTurn(b), 1);
    EXPECT_TRUE(Tagged(Tags::Bomb).empty());
    EXPECT_EQ(CellOfObject(b), (Cell{5, 4}));
}

// Left is index 0 and holds the prisoner. His cell is not removed from the draw, so drawing it
// means no step at all, and at a distance of one no bomb is thrown either.
TEST_F(Bomber, NextToThePrisonerItMayDrawHisCellAndThenStays) {
    Load({{'P', {3, 4}}, {'B', {4, 4}}});
    GameObject* b = CharacterAt({4, 4});
    GameRandom().Inject({0});
    ASSERT_EQ(PlayTurn(b), 1);
    EXPECT_EQ(CellOfObject(b), (Cell{4, 4}));
    EXPECT_TRUE(Tagged(Tags::Bomb).empty());
}

// The parameter is the letter of the piece that stands on the line of the throw.
class BomberLine : public EnemyBoard, public ::testing::WithParamInterface<char> {};

// The piece at (2, 4) is halfway between the bomber and the prisoner four cells away. Where the
// bomber goes instead is left open, since no draw is injected.
TEST_P(BomberLine, AWallAnAllyOrAnEnemyOnTheLineStopsTheThrow) {
    Load({{'P', {0, 4}}, {GetParam(), {2, 4}}, {'B', {4, 4}}});
    ASSERT_GT(PlayTurn(CharacterAt({4, 4})), 0);
    EXPECT_TRUE(Tagged(Tags::Bomb).empty()) << g.Map();
}
INSTANTIATE_TEST_SUITE_P(Bomber, BomberLine, ::testing::Values('W', 'A', 'K'));

// The prisoner is straight below on a clear line. Unlike the bat, the bomber does not wander while
// he is invisible, so the turn ends at once.
TEST_F(Bomber, NeitherThrowsNorMovesWhenThePrisonerIsInvisible) {
    Load({{'P', {4, 0}}, {'B', {4, 4}}});
    State().prisoner.invisible = 2;
    GameObject* b = CharacterAt({4, 4});
    ASSERT_EQ(PlayTurn(b), 1);
    EXPECT_TRUE(Tagged(Tags::Bomb).empty());
    EXPECT_EQ(CellOfObject(b), (Cell{4, 4}));
}

TEST_F(Bomber, ItsWanderIgnoresThePrisoner) {
    Load({{'P', {9, 1}}, {'B', {4, 4}}});
    GameObject* b = CharacterAt({4, 4});
    GameRandom().Inject({0});  // left: away from the prisoner
    ASSERT_GT(PlayTurn(b), 1);
    EXPECT_EQ(CellOfObject(b), (Cell{3, 4}));
}

// --- Ally --------------------------------------------------------------------------------

class Ally : public EnemyBoard {};

// The neighbours are looked at in the order left, up, right, down, and a later enemy replaces an
// earlier one. The knife below therefore wins over the one on the left.
TEST_F(Ally, StunsTheEnemyMetLastLeftUpRightDown) {
    Load({{'K', {3, 4}}, {'A', {4, 4}}, {'K', {4, 3}}, {'P', {9, 9}}});
    // Both enemies have a turn of stun left; the ally stuns the one below anew.
    At<EnemyLocker>({3, 4})->Lock(1);
    // Starting both at 1 tells the two apart: the untouched knife stays at 1, while the one
    // stunned anew goes back to 2.
    At<EnemyLocker>({4, 3})->Lock(1);
    auto* ally = At<AlliedController>({4, 4});
    GameRandom().Inject({0});
    ASSERT_EQ(PlayTurn(&ally->gameObject()), 1);
    EXPECT_EQ(At<EnemyLocker>({3, 4})->lockedTurns, 1);
    EXPECT_EQ(At<EnemyLocker>({4, 3})->lockedTurns, 2);
    EXPECT_EQ(ally->enemyPos, (Cell{4, 3}));
    EXPECT_EQ(CellOfObject(&ally->gameObject()), (Cell{4, 4}));
    EXPECT_EQ(Named(g.hitEffect.name).size(), 1u);
    EXPECT_TRUE(ally->cursor->activeSelf());
    EXPECT_EQ(CellOfObject(ally->cursor.get()), (Cell{4, 3}));
    EXPECT_EQ(ally->gameObject().transform.localScale.x, 1.0f);  // faces its target's column
}

TEST_F(Ally, AStunnedEnemyShowsStarsAndSkipsItsNextTwoTurns) {
    Load({{'A', {4, 4}}, {'K', {5, 4}}, {'P', {9, 0}}});
    GameObject* knife = CharacterAt({5, 4});
    Pin({5, 4});  // so it is still there when the ally acts
    GameObject* ally = CharacterAt({4, 4});
    ASSERT_GT(PlayTurn(ally), 0);
    EnemyLocker* locker = knife->GetComponent<EnemyLocker>();
    EXPECT_EQ(locker->lockedTurns, 2);
    g.Step();
    EXPECT_TRUE(locker->starsParticles->IsPlaying());
    ASSERT_EQ(PlayTurn(knife), 1);
    ASSERT_EQ(PlayTurn(knife), 1);
    EXPECT_EQ(CellOfObject(knife), (Cell{5, 4}));
}

// An enemy on a neighbour cell is not enough for an attack. Here all four neighbours are taken,
// and the ally leaves the knife's lock at 1 instead of setting it to 2, with no hit effect.
TEST_F(Ally, BoxedInByAnEnemyWallsAndThePrisonerItDoesNothing) {
    Load({{'W', {4, 5}}, {'K', {3, 4}}, {'A', {4, 4}}, {'P', {5, 4}}, {'W', {4, 3}}});
    At<EnemyLocker>({3, 4})->Lock(1);
    ASSERT_EQ(PlayTurn(CharacterAt({4, 4})), 1);
    EXPECT_EQ(At<EnemyLocker>({3, 4})->lockedTurns, 1);
    EXPECT_TRUE(Named(g.hitEffect.name).empty());
}

TEST_F(Ally, NeverStepsOntoThePrisonerNorHarmsHim) {
    Load({{'A', {4, 4}}, {'P', {5, 4}}});
    GameObject* ally = CharacterAt({4, 4});
    // The prisoner's cell is left out before the numbering, so index 2 is down here, where the bat
    // in the same position would have drawn right.
    GameRandom().Inject({2});  // left, up, down: his cell is no candidate
    ASSERT_GT(PlayTurn(ally), 1);
    EXPECT_EQ(CellOfObject(ally), (Cell{4, 3}));
    EXPECT_EQ(prisoner().hits, 0);
    EXPECT_FALSE(prisoner().LOCKED);
}

// The remembered enemy cell starts as (0, 0), and the ally does not walk onto the cell it
// remembers. From (1, 0) the prisoner is above, the wall is on the right and below is off the
// board, so the drawn cell is that corner and the ally stays where it is.
TEST_F(Ally, BeforeItsFirstTargetItDoesNotWalkOntoTheCornerCell) {
    // Its only free neighbour is (0, 0), where it "saw" its target until it has one.
    Load({{'P', {1, 1}}, {'A', {1, 0}}, {'W', {2, 0}}});
    auto* ally = At<AlliedController>({1, 0});
    EXPECT_EQ(ally->enemyPos, (Cell{0, 0}));
    GameRandom().Inject({0});
    ASSERT_EQ(PlayTurn(&ally->gameObject()), 1);
    EXPECT_EQ(CellOfObject(&ally->gameObject()), (Cell{1, 0}));
}

}  // namespace
