// The hole trap and the fog trap: they act on whoever stands on them, once per visitor.
#include "EnemyBoard.h"
#include "board/BoardManager.h"
#include "core/GameState.h"
#include "enemies/FogTrap.h"
#include "enemies/TrapController.h"

using namespace zarvik;

namespace {

class Traps : public EnemyBoard {
protected:
    // Moves a piece straight to a cell without playing its turn, then runs two steps so that the
    // trap can notice who has come or gone.
    void Put(GameObject* o, Cell c) {
        o->SetPosition(c.ToWorld());
        g.Step(2);
    }
    // Counts the blood effects on the board by name, which shows how often the fog has struck.
    size_t Blood() { return Named(g.bloodEffect.name).size(); }
};

// The trap sets the lock to 2 during the walk. The next two turns bring it to 1 and then 0 without
// a step, and the third walks on to (2, 4).
TEST_F(Traps, AnEnemyThatWalksOntoAHoleTrapSkipsItsNextTwoTurns) {
    Load({{'P', {0, 4}}, {'t', {3, 4}}, {'K', {4, 4}}});
    GameObject* k = CharacterAt({4, 4});
    EnemyLocker* locker = k->GetComponent<EnemyLocker>();
    GameRandom().Inject({10});  // left, onto the trap
    ASSERT_GT(PlayTurn(k), 1);
    ASSERT_EQ(CellOfObject(k), (Cell{3, 4}));
    EXPECT_EQ(locker->lockedTurns, 2) << "it finished its walk, caught on the way";
    ASSERT_EQ(PlayTurn(k), 1);
    EXPECT_EQ(locker->lockedTurns, 1) << "standing on it does not catch it again";
    ASSERT_EQ(PlayTurn(k), 1);
    // The locked turns do not walk, so the next draw is injected only before the turn that will
    // use it.
    GameRandom().Inject({10});
    ASSERT_GT(PlayTurn(k), 1);
    EXPECT_EQ(CellOfObject(k), (Cell{2, 4}));
}

TEST_F(Traps, AHoleTrapFiresAgainForTheNextVisitor) {
    Load({{'K', {1, 1}}, {'K', {7, 7}}, {'t', {4, 4}}, {'P', {0, 9}}});
    GameObject* first = CharacterAt({1, 1});
    GameObject* second = CharacterAt({7, 7});
    auto* trap = g.At({4, 4}, LayerSets::trap)->GetComponent<TrapController>();
    Put(first, {4, 4});
    EXPECT_EQ(first->GetComponent<EnemyLocker>()->lockedTurns, 2);
    EXPECT_TRUE(trap->busy);
    // The first knife has to leave before the second arrives: the trap stays busy while someone
    // stands on it, and is ready to catch again once its cell is empty.
    Put(first, {1, 1});
    EXPECT_FALSE(trap->busy);
    Put(second, {4, 4});
    EXPECT_EQ(second->GetComponent<EnemyLocker>()->lockedTurns, 2);
}

TEST_F(Traps, ThePrisonerOnAHoleTrapIsHeldTwoCyclesAndItFiresOnceWhileHeStays) {
    Load({{'t', {4, 4}}, {'P', {4, 5}}, {'K', {9, 0}}});
    Put(&prisoner().gameObject(), {4, 4});
    EXPECT_EQ(flow().holdPlayer, 2);
    EXPECT_TRUE(prisoner().LOCKED);
    // The flag is cleared by hand while he stays on the trap, so a second catch during the next 30
    // steps would set it again and be seen.
    prisoner().LOCKED = false;
    g.Step(30);
    EXPECT_FALSE(prisoner().LOCKED) << "not again until he has left the cell";
    EXPECT_EQ(flow().holds, 1);
}

// Hole traps spare allies, whereas the fog stuns them; the lock must stay at 0 even though the
// ally stands on the cell.
TEST_F(Traps, AnAllyOnAHoleTrapIsNotCaught) {
    Load({{'t', {4, 4}}, {'A', {4, 5}}, {'P', {0, 9}}});
    GameObject* ally = CharacterAt({4, 5});
    Put(ally, {4, 4});
    EXPECT_EQ(ally->GetComponent<EnemyLocker>()->lockedTurns, 0);
    EXPECT_EQ(flow().holdPlayer, 0);
}

TEST_F(Traps, FogWoundsThePrisoner) {
    Load({{'f', {4, 4}}, {'P', {4, 5}}});
    Put(&prisoner().gameObject(), {4, 4});
    EXPECT_EQ(prisoner().hits, 1);
    EXPECT_EQ(prisoner().lastHitBy, "fog trap");
    EXPECT_EQ(Blood(), 1u);
    g.Step(10);
    EXPECT_EQ(prisoner().hits, 1) << "once per visit";
}

TEST_F(Traps, FogStunsAnAllyOnceWhileItStays) {
    Load({{'f', {4, 4}}, {'A', {4, 5}}, {'P', {0, 9}}});
    GameObject* ally = CharacterAt({4, 5});
    EnemyLocker* locker = ally->GetComponent<EnemyLocker>();
    Put(ally, {4, 4});
    EXPECT_EQ(locker->lockedTurns, 2);
    EXPECT_EQ(Blood(), 1u);
    // Clearing the lock makes a repeat visible: if the fog struck again during the next steps, the
    // count would return to 2 and a second blood effect would appear.
    locker->Lock(0);
    g.Step(10);
    EXPECT_EQ(locker->lockedTurns, 0);
    EXPECT_EQ(Blood(), 1u);
}

TEST_F(Traps, FogStunsAnEnemy) {
    Load({{'f', {4, 4}}, {'V', {4, 5}}, {'P', {0, 9}}});
    GameObject* bat = CharacterAt({4, 5});
    Put(bat, {4, 4});
    EXPECT_EQ(bat->GetComponent<EnemyLocker>()->lockedTurns, 2);
    EXPECT_EQ(Blood(), 1u);
}

TEST_F(Traps, TrapsGoUnderTheBoardContainer) {
    Load({{'X', {4, 4}}, {'P', {0, 9}}});
    // Index 0 is left, so the new trap is looked up at (3, 4).
    GameRandom().Inject({0});
    ASSERT_GT(PlayTurn(CharacterAt({4, 4})), 0);
    g.Step();
    GameObject* trap = g.At({3, 4}, LayerSets::trap);
    ASSERT_NE(trap, nullptr);
    // A trap dug during play must hang under the same container as the board's own pieces, not
    // under the enemy that dug it.
    EXPECT_EQ(trap->parent(), g.board().boardContainer.get());
}

}  // namespace
