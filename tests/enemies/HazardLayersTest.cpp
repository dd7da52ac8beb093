// The mine layer and the trap layer: a hazard on the first turn, then walks between hazards.
#include "EnemyBoard.h"
#include "core/GameState.h"
#include "enemies/HazardLayer.h"
#include "hazards/MineScript.h"

using namespace zarvik;

namespace {

class MineLayer : public EnemyBoard {};

// The counter drives the rhythm: the release leaves it at 6, six walking turns bring it down to 0,
// and turn eight finds 0, releases again and puts it back to 6.
TEST_F(MineLayer, SendsAMineOnTurnsOneAndEightAndWalksInBetween) {
    Load({{'M', {4, 4}}, {'P', {9, 9}}});
    auto* layer = At<HazardLayer>({4, 4});
    GameObject& m = layer->gameObject();
    // Play counts are running totals, so the test reads one before the turn and compares against
    // it afterwards.
    int releases = Plays("ReleaseAudio");
    // The number is an index into the listed directions: 3 picks down, so the mine from (4, 4)
    // heads for (4, 3).
    GameRandom().Inject({3});  // left, up, right, down
    ASSERT_GT(PlayTurn(&m), 0);
    EXPECT_EQ(CellOfObject(&m), (Cell{4, 4})) << "it does not move when it releases";
    auto mines = Tagged(Tags::Mine);
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_EQ(mines[0]->GetComponent<MineScript>()->positionToGo, (Vec3{4, 3, 0}));
    EXPECT_EQ(Plays("ReleaseAudio"), releases + 1);
    EXPECT_EQ(m.GetComponent<Animator>()->triggerCount("Attack"), 1);
    EXPECT_EQ(layer->counter, 6);

    for (int turn = 2; turn <= 7; ++turn) {
        // No draws are injected for these walks, so the test can't name the target cell and only
        // checks that the layer left the one it was on.
        Cell before = CellOfObject(&m);
        ASSERT_GT(PlayTurn(&m), 0);
        EXPECT_NE(CellOfObject(&m), before) << "turn " << turn << "\n" << g.Map();
        EXPECT_EQ(Tagged(Tags::Mine).size(), 1u) << "turn " << turn;
    }
    EXPECT_EQ(layer->counter, 0);
    ASSERT_GT(PlayTurn(&m), 0);
    EXPECT_EQ(Tagged(Tags::Mine).size(), 2u);
    EXPECT_EQ(layer->counter, 6);
}

// A turn result of 1 is what a turn without a walk gives. All four neighbours are taken here, so
// the layer can neither release nor walk.
TEST_F(MineLayer, WithNoFreeNeighbourItStandsStillAndKeepsItsCount) {
    // A wall, an enemy, an ally and a mine around it.
    Load(
        {{'W', {4, 5}}, {'K', {3, 4}}, {'M', {4, 4}}, {'A', {5, 4}}, {'m', {4, 3}}, {'P', {0, 9}}});
    // Pinning keeps the knife on its cell. If it walked off first, (3, 4) would be free and the
    // layer would no longer be boxed in.
    Pin({3, 4});
    auto* layer = At<HazardLayer>({4, 4});
    ASSERT_EQ(PlayTurn(&layer->gameObject()), 1);
    // The count stays at 0, the value at which a release is due, so the blocked turn does not use
    // up the release.
    EXPECT_EQ(layer->counter, 0);
    EXPECT_EQ(Tagged(Tags::Mine).size(), 1u) << "only the mine that lay there";
}

TEST_F(MineLayer, MaySendItsMineOntoThePrisoner) {
    Load({{'M', {4, 4}}, {'P', {5, 4}}});
    // Index 2 is right, the prisoner's cell. Unlike a wall, an enemy, an ally or a mine, he does
    // not take his cell out of the choice.
    GameRandom().Inject({2});
    ASSERT_GT(PlayTurn(CharacterAt({4, 4})), 0);
    auto mines = Tagged(Tags::Mine);
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_EQ(mines[0]->GetComponent<MineScript>()->positionToGo, (Vec3{5, 4, 0}));
}

// The prisoner stands to the left, where a trap layer would flip its x scale to -1. The mine layer
// keeps 1, and it releases although he is invisible.
TEST_F(MineLayer, IgnoresInvisibilityAndNeverTurns) {
    Load({{'P', {1, 4}}, {'M', {4, 4}}});
    State().prisoner.invisible = 3;
    GameObject* m = CharacterAt({4, 4});
    ASSERT_GT(PlayTurn(m), 0);
    EXPECT_EQ(Tagged(Tags::Mine).size(), 1u);
    EXPECT_EQ(m->transform.localScale.x, 1.0f);
}

class TrapLayer : public EnemyBoard {};

// The same counter as the mine layer's with a longer pause: a trap on turn one, ten walks on turns
// two to eleven, then the count is 0 and turn twelve digs again.
TEST_F(TrapLayer, DigsATrapOnTurnsOneAndTwelve) {
    Load({{'X', {4, 4}}, {'P', {0, 0}}});
    auto* layer = At<HazardLayer>({4, 4});
    GameObject& x = layer->gameObject();
    int bombs = Plays("BombAudio");
    // Index 1 is up, so the trap from (4, 4) lands on (4, 5).
    GameRandom().Inject({1});  // up
    ASSERT_GT(PlayTurn(&x), 0);
    EXPECT_EQ(CellOfObject(&x), (Cell{4, 4}));
    GameObject* trap = g.At({4, 5}, LayerSets::trap);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->name(), g.kinds.Of(Objects::trap).name) << "the trap layer digs hole traps";
    EXPECT_EQ(Named(g.placeEffect.name).size(), 1u);
    EXPECT_EQ(Plays("BombAudio"), bombs + 1);
    EXPECT_EQ(x.transform.localScale.x, -1.0f) << "it faces the prisoner";

    for (int turn = 2; turn <= 11; ++turn) {
        ASSERT_GT(PlayTurn(&x), 0);
        EXPECT_EQ(Tagged(Tags::Trap).size(), 1u) << "turn " << turn;
    }
    EXPECT_EQ(layer->counter, 0);
    ASSERT_GT(PlayTurn(&x), 0);
    EXPECT_EQ(Tagged(Tags::Trap).size(), 2u);
}

// The trap on the left, the wall above and the ally on the right are dropped from the choice
// before the draw. That leaves down as index 0, and the total of two is the old trap plus the new
// one at (4, 3).
TEST_F(TrapLayer, NeverDigsWhereATrapAWallAnEnemyOrAnAllyIs) {
    Load({{'t', {3, 4}}, {'X', {4, 4}}, {'W', {4, 5}}, {'A', {5, 4}}, {'P', {9, 9}}});
    GameRandom().Inject({0});  // the only free cell
    ASSERT_GT(PlayTurn(CharacterAt({4, 4})), 0);
    EXPECT_NE(g.At({4, 3}, LayerSets::trap), nullptr);
    EXPECT_EQ(Tagged(Tags::Trap).size(), 2u);
}

// In the corner, left and down are off the board, the wall takes the right and the old trap takes
// the cell above. With no candidate there is no sound, no new trap, and the count stays at 0.
TEST_F(TrapLayer, BoxedInItPlacesNothing) {
    Load({{'X', {0, 0}}, {'W', {1, 0}}, {'t', {0, 1}}, {'P', {9, 9}}});
    auto* layer = At<HazardLayer>({0, 0});
    int bombs = Plays("BombAudio");
    ASSERT_EQ(PlayTurn(&layer->gameObject()), 1);
    EXPECT_EQ(Tagged(Tags::Trap).size(), 1u);
    EXPECT_EQ(layer->counter, 0);
    EXPECT_EQ(Plays("BombAudio"), bombs);
}

}  // namespace
