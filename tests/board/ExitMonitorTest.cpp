#include "board/BoardFixture.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CellQuery.h"
#include "enemies/EnemyLocker.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

namespace {
// Keeps an enemy standing where it is for the whole test.
void Stun(GameObject* enemy) {
    ASSERT_NE(enemy, nullptr);
    auto* l = enemy->GetComponent<EnemyLocker>();
    ASSERT_NE(l, nullptr);
    l->Lock(100000);
}
}  // namespace

class ExitMonitorTest : public BoardTest {
protected:
    size_t Cards() { return Tagged(Tags::Card).size(); }
    void MovePrisoner(Cell c) { g.player()->SetPosition(c.ToWorld()); }
    std::string Screen() {
        TeleTvSuppliesAndDoor* m = Monitor();
        return m->tvRenderer->sprite + "/" + m->title->sprite + (m->monitor->activeSelf() ? "/screen" : "");
    }
};

TEST_F(ExitMonitorTest, OneCardPerVisit) {
    Load({{'T', {4, 6}}, {'P', {4, 5}}, {'K', {0, 0}}});
    Stun(g.At({0, 0}, LayerSets::enemy));
    g.Step();
    EXPECT_EQ(Cards(), 1u);
    EXPECT_TRUE(Monitor()->busy);
    EXPECT_FALSE(Monitor()->becomeDoor);

    // Many turns in front of it: still the one card.
    PassTurns(900);
    EXPECT_GT(gm().cyclesStarted, 3u);
    EXPECT_EQ(Cards(), 1u);

    // Away and back: a new visit, a new card.
    MovePrisoner({3, 5});
    g.Step();
    EXPECT_FALSE(Monitor()->busy);
    MovePrisoner({4, 5});
    g.Step();
    EXPECT_EQ(Cards(), 2u);
}

TEST_F(ExitMonitorTest, WalkingThroughTheFrontCellGetsACard) {
    Load({{'T', {3, 5}}, {'P', {1, 4}}, {'K', {9, 9}}});
    Stun(g.At({9, 9}, LayerSets::enemy));
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Swipe({1, 4}, {5, 4});
    ASSERT_TRUE(g.StepUntil([&] { return g.player()->position() == Cell{5, 4}.ToWorld(); }, 600)) << g.Map();
    EXPECT_EQ(Cards(), 1u);
    EXPECT_FALSE(Monitor()->busy);
}

TEST_F(ExitMonitorTest, TheDoorWaitsForThePrisonerAtRest) {
    Load({{'T', {4, 6}}, {'P', {2, 5}}});
    ObjectHandle prisoner = g.player()->handle(), tv = bm().tvWallExit.handle();
    g.Step();
    ASSERT_TRUE(Monitor()->becomeDoor);
    EXPECT_EQ(Screen(), "tv_door/caption_exit");
    // The cell the door opens from is marked.
    ASSERT_TRUE(Monitor()->frontMark->activeInHierarchy());
    EXPECT_EQ(CellOfObject(Monitor()->frontMark.get()), (Cell{4, 5}));

    // Seen by the query in front but off the cell centre: the door stays shut and unserved.
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.player()->SetPosition({4.3f, 5.0f, 0.0f});
    ASSERT_EQ(CellQuery({4, 5}, LayerSets::player), g.player());
    g.Step(10);
    EXPECT_EQ(gm().level, 1);
    EXPECT_FALSE(Monitor()->busy);
    MovePrisoner({2, 5});

    g.Swipe({2, 5}, {4, 5});
    bool seenPassing = false;
    ASSERT_TRUE(g.StepUntil(
        [&] {
            GameObject* p = g.player();
            if (gm().level == 1 && p && CellQuery({4, 5}, LayerSets::player) == p && !(p->position() == Cell{4, 5}.ToWorld()))
                seenPassing = true;
            return gm().level == 2;
        },
        600))
        << g.Map();
    EXPECT_TRUE(seenPassing) << "the prisoner was never seen in front before coming to rest";
    // The same prisoner and monitor go on into the next level, the monitor a supply monitor again.
    EXPECT_EQ(g.player()->handle(), prisoner);
    EXPECT_EQ(bm().tvWallExit.handle(), tv);
    g.Step();
    EXPECT_FALSE(Monitor()->becomeDoor);
    EXPECT_EQ(Screen(), "tv_monitor/caption_supplies/screen");
    EXPECT_FALSE(Monitor()->frontMark->activeInHierarchy()) << "a supply monitor again: no mark";
    EXPECT_EQ(Monitor()->monitor->position(), bm().tvWallExit->position());
}

// A card taken into the hand is no longer the level's: it goes on with him through the door.
TEST_F(ExitMonitorTest, TheLevelChangeKeepsTheHand) {
    Load({{'T', {4, 6}}, {'P', {2, 5}}, {'w', {3, 5}}});
    CardBoardManager* hand = g.hand();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Swipe({2, 5}, {3, 5});
    // Taken, revealed and flown into its slot.
    auto inHand = [&] {
        CardController* c = hand->cards[0].get();
        return c && c->gameObject().parent() == &hand->gameObject() && g.PlayerMayAim();
    };
    ASSERT_TRUE(g.StepUntil(inHand, 900)) << g.Map();
    ObjectHandle card = hand->cards[0].handle();
    EXPECT_FALSE(hand->ACTIONCARD);

    g.Swipe({3, 5}, {4, 5});
    ASSERT_TRUE(g.StepUntil([&] { return gm().level == 2; }, 600)) << g.Map();
    g.Step();
    ASSERT_NE(world().Get(card), nullptr);
    EXPECT_EQ(hand->cards[0].handle(), card);
    EXPECT_NE(world().Get(card)->parent(), bm().boardContainer.get());
}

// The old level's mines and allies go with it: none of them is in the new level's first cycle,
// where a mine would fire on whatever the new level put on its cell.
TEST_F(ExitMonitorTest, TheOldLevelsCharactersTakeNoTurnOnTheNewOne) {
    Load({{'T', {4, 6}}, {'P', {2, 5}}, {'m', {7, 7}}, {'A', {8, 8}}});
    const ObjectHandle mine = g.At({7, 7}, LayerSets::mine)->handle();
    const ObjectHandle ally = g.At({8, 8}, LayerSets::allied)->handle();
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Swipe({2, 5}, {4, 5});
    ASSERT_TRUE(g.StepUntil([&] { return gm().level == 2; }, 600)) << g.Map();
    for (const ObjectRef& c : gm().characters) {
        EXPECT_TRUE(c) << "a character of the old level is in the new level's first cycle";
        EXPECT_NE(c.handle(), mine);
        EXPECT_NE(c.handle(), ally);
    }
    EXPECT_TRUE(gm().ACTIVECHARACTER);
}

TEST_F(ExitMonitorTest, StandingInFrontWhenTheLastEnemyGoesDoesNotEndTheLevel) {
    Load({{'T', {4, 6}}, {'P', {4, 5}}, {'K', {0, 0}}});
    GameObject* knife = g.At({0, 0}, LayerSets::enemy);
    Stun(knife);
    g.Step();
    ASSERT_EQ(Cards(), 1u);
    world().Destroy(knife->handle());
    PassTurns(300);
    EXPECT_TRUE(Monitor()->becomeDoor);
    EXPECT_EQ(gm().level, 1);

    MovePrisoner({3, 5});
    g.Step();
    MovePrisoner({4, 5});
    g.Step();
    EXPECT_EQ(gm().level, 2);
}

// Allies are not enemies: a level whose enemies were all turned opens the door.
struct DoorCase {
    const char* name;
    char other;
    bool door;
};
class DoorOpensTest : public ExitMonitorTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorOpensTest, OpensWhenNoEnemyIsLeft) {
    Load({{'T', {4, 6}}, {'P', {1, 1}}, {GetParam().other, {8, 8}}});
    g.Step(2);
    EXPECT_EQ(Monitor()->becomeDoor, GetParam().door);
    EXPECT_EQ(Monitor()->monitor->activeSelf(), !GetParam().door);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoorOpensTest,
                         ::testing::Values(DoorCase{"Ally", 'A', true}, DoorCase{"Knife", 'K', false},
                                           DoorCase{"Nobody", '.', true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace zarvik
