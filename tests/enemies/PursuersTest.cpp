// The knife, the gun kinds and the doctor: attack when in reach, otherwise the pursuit step.
#include <cstdlib>

#include "EnemyBoard.h"
#include "core/GameState.h"
#include "enemies/DoctorEnemy.h"
#include "enemies/GunEnemyController.h"
#include "enemies/KnifeEnemyController.h"

using namespace zarvik;

namespace {

class Knife : public EnemyBoard {};

// The attack replaces the pursuit step, so the turn ends at once with a result of 1 and the knife
// still on its own cell.
TEST_F(Knife, StabsThePrisonerOnANeighbourCellWithoutMoving) {
    Load({{'K', {4, 4}}, {'P', {4, 5}}});
    GameObject* k = CharacterAt({4, 4});
    int knifeSounds = Plays("KnifeAudio");
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(prisoner().hits, 1);
    EXPECT_EQ(prisoner().lastHitBy, "knife enemy");
    EXPECT_EQ(CellOfObject(k), (Cell{4, 4}));
    EXPECT_EQ(Plays("KnifeAudio"), knifeSounds + 1);
    EXPECT_EQ(k->GetComponent<Animator>()->triggerCount("Attack"), 1);
}

TEST_F(Knife, TheMarkerShowsOnThePrisonerAndGoesOneSecondLater) {
    Load({{'K', {4, 4}}, {'P', {3, 4}}});
    auto* knife = At<KnifeEnemyController>({4, 4});
    ASSERT_GT(PlayTurn(&knife->gameObject()), 0);
    GameObject* cursor = knife->cursor.get();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->activeSelf());
    EXPECT_EQ(CellOfObject(cursor), (Cell{3, 4}));
    // The two steps bracket the one-second limit: at 0.9 s the marker must still show, at 1.05 s
    // it must be gone.
    g.StepSeconds(0.9);
    EXPECT_TRUE(cursor->activeSelf());
    g.StepSeconds(0.15);
    EXPECT_FALSE(cursor->activeSelf());
}

// The prisoner is on a neighbour cell, so only his invisibility can stop the stab. It stops the
// pursuit step as well, which is why the turn result is 1.
TEST_F(Knife, DoesNotStabAnInvisiblePrisonerAndStandsStill) {
    Load({{'K', {4, 4}}, {'P', {4, 3}}});
    State().prisoner.invisible = 3;
    GameObject* k = CharacterAt({4, 4});
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(prisoner().hits, 0);
    EXPECT_EQ(CellOfObject(k), (Cell{4, 4}));
}

// The pursuit step, from a knife at (4, 4): where the prisoner is, which cells are walls, the
// draw (below 50 prefers the horizontal step), and the cell the knife walks to.
struct PursuitCase {
    const char* what;
    Cell prisoner;
    // Letter and cell of each extra piece, laid on the board beside the knife and the prisoner.
    std::vector<std::pair<char, Cell>> blockers;
    int draw;
    Cell expected;
};

class Pursuit : public EnemyBoard, public ::testing::WithParamInterface<PursuitCase> {};

TEST_P(Pursuit, WalksToTheFirstFreeCandidate) {
    const PursuitCase& c = GetParam();
    Load({{'K', {4, 4}}, {'P', c.prisoner}}, c.blockers);
    GameObject* k = CharacterAt({4, 4});
    // The draw is injected after loading and just before the turn, so the pursuit step is the one
    // to use it.
    GameRandom().Inject({c.draw});
    ASSERT_GT(PlayTurn(k), 0) << g.Map();
    EXPECT_EQ(CellOfObject(k), c.expected) << c.what << "\n" << g.Map();
    EXPECT_TRUE(SamePosition(k->position(), c.expected.ToWorld()))
        << "a walk ends on the cell centre";
    // The queue must be empty afterwards: the pursuit takes its draw even when the prisoner is in
    // the same row and the result does not depend on it.
    EXPECT_EQ(GameRandom().injectedLeft(), 0u);
}

// The rows spell out the order of candidates. In the same row it is toward, up, down, away,
// whatever the draw. Off both axes, a low draw tries the horizontal step, then the vertical one
// toward him, then the vertical one away; a high draw swaps the axes. In the same column the draw
// only decides which side comes first once the way toward him is blocked. Draws 49 and 50 on the
// same board pin the boundary, and 49 goes left although the vertical distance is the longer one.
const PursuitCase kPursuitCases[] = {
    {"same row, low draw: left first", {1, 4}, {}, 10, {3, 4}},
    {"same row, high draw: left first", {1, 4}, {}, 90, {3, 4}},
    {"same row, left walled: up", {1, 4}, {{'W', {3, 4}}}, 10, {4, 5}},
    {"same row, left and up taken: down", {1, 4}, {{'W', {3, 4}}, {'A', {4, 5}}}, 90, {4, 3}},
    {"same row, all but away taken: right",
     {1, 4},
     {{'W', {3, 4}}, {'A', {4, 5}}, {'A', {4, 3}}},
     10,
     {5, 4}},
    {"two left three up, low draw: left", {2, 7}, {}, 49, {3, 4}},
    {"two left three up, high draw: up", {2, 7}, {}, 50, {4, 5}},
    {"two left three up, low draw, left walled: up", {2, 7}, {{'W', {3, 4}}}, 0, {4, 5}},
    {"two left three up, low draw, left and up taken: down",
     {2, 7},
     {{'W', {3, 4}}, {'A', {4, 5}}},
     0,
     {4, 3}},
    {"two left three up, high draw, up walled: left", {2, 7}, {{'W', {4, 5}}}, 99, {3, 4}},
    {"two left three up, high draw, up and left taken: right",
     {2, 7},
     {{'W', {4, 5}}, {'A', {3, 4}}},
     99,
     {5, 4}},
    {"same column, low draw: toward", {4, 8}, {}, 0, {4, 5}},
    {"same column, low draw, blocked: left before right", {4, 8}, {{'W', {4, 5}}}, 0, {3, 4}},
    {"same column, high draw, blocked: right before left", {4, 8}, {{'W', {4, 5}}}, 99, {5, 4}},
    {"diagonal, low draw: horizontal step", {5, 5}, {}, 20, {5, 4}},
    {"diagonal, high draw: vertical step", {5, 5}, {}, 70, {4, 5}},
    {"below and right, high draw: down", {7, 1}, {}, 70, {4, 3}},
};
INSTANTIATE_TEST_SUITE_P(Knife, Pursuit, ::testing::ValuesIn(kPursuitCases));

// Left and right are walls, above is an ally and below is a second knife, so no candidate is left.
// The turn ends with a result of 1 and the walk sound is never started.
TEST_F(Knife, BoxedInItEndsItsTurnAtOnceWithoutASound) {
    // Walls, an enemy and an ally all block it.
    Load(
        {{'W', {3, 4}}, {'A', {4, 5}}, {'K', {4, 4}}, {'W', {5, 4}}, {'K', {4, 3}}, {'P', {0, 9}}});
    GameObject* k = CharacterAt({4, 4});
    int walks = Plays("WalkAudio");
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(CellOfObject(k), (Cell{4, 4}));
    EXPECT_EQ(Plays("WalkAudio"), walks);
}

// From (0, 5) the step away from the prisoner would lead to x = -1. The edge has to count as
// taken, just like the wall and the two allies.
TEST_F(Knife, AtTheEdgeItNeverStepsOffTheBoard) {
    // Toward, up and down are taken; away is off the board, so it stays.
    Load({{'A', {0, 6}}, {'K', {0, 5}}, {'W', {1, 5}}, {'A', {0, 4}}, {'P', {5, 5}}});
    GameObject* k = CharacterAt({0, 5});
    GameRandom().Inject({10});
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(CellOfObject(k), (Cell{0, 5}));
}

// No draw is needed: whether the knife steps left or up, column 1 is still to its left, and that
// makes the x scale -1.
TEST_F(Knife, FacesThePrisonersColumn) {
    Load({{'K', {4, 4}}, {'P', {1, 7}}});
    GameObject* k = CharacterAt({4, 4});
    ASSERT_GT(PlayTurn(k), 0);
    EXPECT_EQ(k->transform.localScale.x, -1.0f);
}

// --- Gun kinds -------------------------------------------------------------------------

struct ShotCase {
    const char* what;
    char kind;
    Cell enemy;
    Cell prisoner;
    // Pieces written into the map between the two, used to block a line that is otherwise within
    // reach.
    std::vector<std::pair<char, Cell>> between;
    // Whether the prisoner must be hit once in this turn; false means he must not be hit at all.
    bool shot;
};

class GunShot : public EnemyBoard, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(GunShot, ShootsAlongAClearLineWithinReach) {
    const ShotCase& c = GetParam();
    std::vector<std::string> rows = Rows({{c.kind, c.enemy}, {'P', c.prisoner}});
    // Row 0 of the map is the top of the board, y = 9, so a wall at (4, 3) is written to
    // rows[6][4]. The index is not checked, so each cell must lie on the board.
    for (auto& [ch, at] : c.between)
        rows[static_cast<size_t>(9 - at.y)][static_cast<size_t>(at.x)] = ch;
    Load(rows);
    GameObject* gun = CharacterAt(c.enemy);
    ASSERT_GT(PlayTurn(gun), 0);
    EXPECT_EQ(prisoner().hits, c.shot ? 1 : 0) << c.what << "\n" << g.Map();
    // The cell is checked only after a shot. Without one the enemy may pursue, and as no draw is
    // injected its end cell is left open.
    if (c.shot) {
        EXPECT_EQ(CellOfObject(gun), c.enemy) << "no move in a turn with a shot";
    }
}

// Each kind has one row at the end of its reach and one a cell beyond: the gun reaches 2, the
// shotgun 3 and the rifle 5. The blocked rows keep the prisoner at a distance of 4 or 5, so only
// the piece between can prevent the shot. The diagonal row shows that being near is not enough
// without a shared row or column.
const ShotCase kShotCases[] = {
    {"gun, two to the right", 'G', {4, 4}, {6, 4}, {}, true},
    {"gun, three to the right", 'G', {4, 4}, {7, 4}, {}, false},
    {"gun, neighbour below", 'G', {4, 4}, {4, 3}, {}, true},
    {"shotgun, three above", 'S', {4, 4}, {4, 7}, {}, true},
    {"shotgun, four to the left", 'S', {5, 4}, {1, 4}, {}, false},
    {"rifle, five below", 'R', {4, 6}, {4, 1}, {}, true},
    {"rifle, six below", 'R', {4, 7}, {4, 1}, {}, false},
    {"rifle, a wall between", 'R', {4, 6}, {4, 1}, {{'W', {4, 3}}}, false},
    {"rifle, an ally between", 'R', {1, 4}, {5, 4}, {{'A', {3, 4}}}, false},
    {"rifle, an enemy between", 'R', {1, 4}, {5, 4}, {{'V', {2, 4}}}, false},
    {"rifle, diagonal", 'R', {4, 4}, {5, 5}, {}, false},
};
INSTANTIATE_TEST_SUITE_P(Gun, GunShot, ::testing::ValuesIn(kShotCases));

class Gun : public EnemyBoard {
  protected:
    // Collects the cells of the markers that are switched on, in the order of the cursors list.
    // The tests compare whole vectors, so they rely on that order running outward from the enemy.
    static std::vector<Cell> LitCells(const GunEnemyController& gun) {
        std::vector<Cell> lit;
        // A reference is tested before it is used, so an empty one is skipped rather than
        // dereferenced.
        for (const ObjectRef& m : gun.cursors)
            if (m && m->activeSelf()) lit.push_back(CellOf(m->position()));
        return lit;
    }
};

TEST_F(Gun, TheMarkersLightTheLineOfFireForOneSecond) {
    Load({{'R', {4, 5}}, {'P', {4, 1}}});
    auto* rifle = At<GunEnemyController>({4, 5});
    // The rifle reaches 5 cells, and 5 times 4 directions gives 20 markers.
    ASSERT_EQ(rifle->cursors.size(), 20u) << "one marker per reachable cell in four directions";
    ASSERT_GT(PlayTurn(&rifle->gameObject()), 0);
    // The light stops at the prisoner: he is four cells down, so (4, 0), the fifth cell within
    // reach, stays dark.
    EXPECT_EQ(LitCells(*rifle), (std::vector<Cell>{{4, 4}, {4, 3}, {4, 2}, {4, 1}}));
    g.StepSeconds(1.05);
    EXPECT_TRUE(LitCells(*rifle).empty());
}

// The gun reaches two cells to the right, but the line ends at the prisoner on (5, 4), so (6, 4)
// is not lit.
TEST_F(Gun, AShotAtANeighbourLightsThatCellOnly) {
    Load({{'G', {4, 4}}, {'P', {5, 4}}});
    auto* gun = At<GunEnemyController>({4, 4});
    ASSERT_GT(PlayTurn(&gun->gameObject()), 0);
    EXPECT_EQ(prisoner().hits, 1);
    EXPECT_EQ(prisoner().lastHitBy, "gun enemy");
    EXPECT_EQ(LitCells(*gun), (std::vector<Cell>{{5, 4}}));
}

TEST_F(Gun, EachKindFiresItsOwnSound) {
    Load({{'S', {4, 4}}, {'P', {4, 6}}});
    // All three counts are read first, so a shotgun that played another kind's sound would be
    // caught as well as one that stayed silent.
    int gun = Plays("GunAudio"), shotgun = Plays("ShotGunAudio"), rifle = Plays("RifleAudio");
    ASSERT_GT(PlayTurn(CharacterAt({4, 4})), 0);
    EXPECT_EQ(Plays("ShotGunAudio"), shotgun + 1);
    EXPECT_EQ(Plays("GunAudio"), gun);
    EXPECT_EQ(Plays("RifleAudio"), rifle);
}

TEST_F(Gun, TheMarkersWalkWithTheEnemy) {
    Load({{'G', {4, 4}}, {'P', {0, 9}}});
    auto* gun = At<GunEnemyController>({4, 4});
    GameRandom().Inject({10});  // toward the prisoner: left
    ASSERT_GT(PlayTurn(&gun->gameObject()), 0);
    Cell at = CellOfObject(&gun->gameObject());
    ASSERT_EQ(at, (Cell{3, 4}));
    for (const ObjectRef& m : gun->cursors) {
        // The offset is taken from the cell after the walk. Markers left behind at (4, 4) would
        // give offsets that break the check below.
        Cell d = CellOf(m->position()) - at;
        // Exactly one of the two parts may be nonzero. That rules out the enemy's own cell and
        // diagonals, and makes the absolute sum the distance: (0, -2) gives 2, the end of the
        // gun's reach.
        bool onAxis = (d.x == 0) != (d.y == 0);
        EXPECT_TRUE(onAxis && std::abs(d.x + d.y) >= 1 && std::abs(d.x + d.y) <= 2) << d.ToString();
    }
}

// Two cells is within the gun's reach, so only the invisibility holds the shot back. The gun does
// not pursue him either.
TEST_F(Gun, AnInvisiblePrisonerInReachIsNotShotAndTheGunStandsStill) {
    Load({{'G', {4, 4}}, {'P', {6, 4}}});
    State().prisoner.invisible = 2;
    GameObject* gun = CharacterAt({4, 4});
    ASSERT_EQ(PlayTurn(gun), 1);
    EXPECT_EQ(prisoner().hits, 0);
    EXPECT_EQ(CellOfObject(gun), (Cell{4, 4}));
}

// --- Doctor ------------------------------------------------------------------------------

class Doctor : public EnemyBoard {};

TEST_F(Doctor, SedatesAFreePrisonerForThreeCyclesWithoutHurtingHim) {
    Load({{'D', {4, 4}}, {'P', {4, 5}}});
    ASSERT_EQ(PlayTurn(CharacterAt({4, 4})), 1);
    // He sits out the next three cycles (the game controller's count, HoldPlayerTurn).
    EXPECT_EQ(flow().holdPlayer, 3);
    // A single hold carries the whole length; the count of 3 is not built up from three separate
    // holds.
    EXPECT_EQ(flow().holds, 1);
    EXPECT_TRUE(prisoner().LOCKED);
    EXPECT_EQ(prisoner().hits, 0);
}

// The hold has one cycle left and must stay at 1: the doctor neither restarts it at 3 nor adds to
// it. The sound still plays, but the attack animation is not triggered.
TEST_F(Doctor, APrisonerAlreadyHeldHearsTheNeedleOnly) {
    Load({{'D', {4, 4}}, {'P', {3, 4}}});
    // The flag and the count are set together to put the prisoner in the state that an earlier
    // hold leaves behind.
    prisoner().LOCKED = true;
    flow().holdPlayer = 1;
    GameObject* d = CharacterAt({4, 4});
    int needle = Plays("KnifeAudio");
    ASSERT_EQ(PlayTurn(d), 1);
    EXPECT_EQ(Plays("KnifeAudio"), needle + 1);
    EXPECT_EQ(flow().holdPlayer, 1);
    EXPECT_EQ(d->GetComponent<Animator>()->triggerCount("Attack"), 0);
}

TEST_F(Doctor, NeitherAttacksNorMovesNextToAnInvisiblePrisoner) {
    Load({{'D', {4, 4}}, {'P', {5, 4}}});
    State().prisoner.invisible = 2;
    GameObject* d = CharacterAt({4, 4});
    ASSERT_EQ(PlayTurn(d), 1);
    EXPECT_EQ(flow().holdPlayer, 0);
    EXPECT_FALSE(prisoner().LOCKED);
    EXPECT_EQ(CellOfObject(d), (Cell{4, 4}));
}

TEST_F(Doctor, PursuesLikeTheKnife) {
    Load({{'D', {4, 4}}, {'P', {1, 4}}, {'W', {3, 4}}});
    GameObject* d = CharacterAt({4, 4});
    // With the prisoner in the same row the order is toward, up, down, away even for a high draw.
    // The wall takes (3, 4), so the doctor goes up to (4, 5).
    GameRandom().Inject({90});
    ASSERT_GT(PlayTurn(d), 0);
    EXPECT_EQ(CellOfObject(d), (Cell{4, 5}));
}

}  // namespace
