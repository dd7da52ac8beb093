// What every character shares: the stun counter and its stars.
#include "EnemyBoard.h"
#include "core/GameState.h"
#include "enemies/KnifeEnemyController.h"
#include "platform/Random.h"

using namespace zarvik;

namespace {

class Stun : public EnemyBoard {};

// Adding a lock sets the count to 2. Each skipped turn takes one off, so the knife stands still at
// 2 and at 1 and walks on the third turn, when the count is 0.
TEST_F(Stun, SkipsExactlyTwoTurnsUnderStarsThenActs) {
    Load({{'K', {4, 4}}, {'P', {0, 9}}});
    GameObject* k = CharacterAt({4, 4});
    EnemyLocker* locker = k->GetComponent<EnemyLocker>();
    ParticleEffect* stars = locker->starsParticles.get();
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->IsPlaying());
    locker->AddLock();
    // The stars are checked after a step has run with the new count; the same goes for switching
    // them off below.
    g.Step();
    EXPECT_TRUE(stars->IsPlaying());
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(locker->lockedTurns, 1);
    EXPECT_TRUE(stars->IsPlaying());
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(locker->lockedTurns, 0);
    EXPECT_EQ(CellOfObject(k), (Cell{4, 4}));
    g.Step();
    EXPECT_FALSE(stars->IsPlaying());
    ASSERT_GT(PlayTurn(k), 1);
    EXPECT_NE(CellOfObject(k), (Cell{4, 4}));
}

// After one skipped turn the count is 1. Two more locks bring it to 2, not to 5, so stuns do not
// add up and only two further turns are lost.
TEST_F(Stun, ASecondStunRestartsTheCountAtTwo) {
    Load({{'K', {4, 4}}, {'P', {0, 9}}});
    GameObject* k = CharacterAt({4, 4});
    EnemyLocker* locker = k->GetComponent<EnemyLocker>();
    locker->AddLock();
    ASSERT_EQ(PlayTurn(k), 1);
    locker->AddLock();
    locker->AddLock();
    EXPECT_EQ(locker->lockedTurns, 2);
    ASSERT_EQ(PlayTurn(k), 1);
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(CellOfObject(k), (Cell{4, 4}));
    ASSERT_GT(PlayTurn(k), 1);
    EXPECT_NE(CellOfObject(k), (Cell{4, 4}));
}

TEST_F(Stun, AStunnedCharacterCaughtMidWalkFinishesItsWalk) {
    Load({{'K', {4, 4}}, {'P', {0, 4}}});
    GameObject* k = CharacterAt({4, 4});
    GameRandom().Inject({10});
    // Stunned on the frame after its walk began.
    flow().Give(k);
    ASSERT_TRUE(g.StepUntil([&] { return k->position().x < 4.0f; }));
    k->GetComponent<EnemyLocker>()->AddLock();
    // Waits for the action flag to drop, which marks the end of the walk. The lock must not leave
    // the knife between cells; it costs the two turns that follow.
    ASSERT_TRUE(g.StepUntil([&] { return !k->GetComponent<KnifeEnemyController>()->STARTACTION; }));
    EXPECT_TRUE(SamePosition(k->position(), Vec3{3, 4, 0}));
    ASSERT_EQ(PlayTurn(k), 1);
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(CellOfObject(k), (Cell{3, 4}));
}

}  // namespace
