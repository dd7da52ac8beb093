// The hand: free slots, taps that select, swap and deselect, when taps count, the spent card
// and the hand of a continued game.

#include "CardFixture.h"

namespace zarvik::testing {
namespace {

// Drives the hand through simulated touches and checks where each card ends up. A test fills the
// hand with Hand or FullHand, keeps pointers to the cards it will follow, taps, and then looks at
// the state at once, after Settle, or after a fixed number of frames. ExpectRestsIn is the shared
// check of a card at rest. The pointers have to be taken before the tap, because a tapped card
// leaves its slot immediately.
constexpr int kAction = CardController::kActionSlot;

class HandTest : public CardTest {
protected:
    void SetUp() override { Board("P........."); }
    // Takes hand slots only; the selected card is held apart in ACTIONCARD and read through
    // Selected.
    CardController* InSlot(int s) const { return hand().cards[static_cast<size_t>(s)].get(); }
    CardController* Selected() const { return hand().ACTIONCARD.get(); }
    // Checks the resting place from both sides: what the card says of itself and what the hand
    // holds for that slot, so a card recorded in one but not the other fails. A null card ends
    // only this helper, and the calling test goes on.
    void ExpectRestsIn(const CardController* c, int slot) const {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->slot, slot);
        EXPECT_FALSE(c->moveCardInPosition);
        EXPECT_TRUE(c->clickable);
        EXPECT_EQ(c->gameObject().position(), (Vec3{SlotPoint(slot).x, SlotPoint(slot).y, 0}));
        EXPECT_EQ(c->gameObject().parent(), &hand().gameObject());
        if (slot == kAction)
            EXPECT_EQ(Selected(), c);
        else
            EXPECT_EQ(InSlot(slot), c);
    }
};

TEST_F(HandTest, CheckEmptySlotGivesTheLowestFreeSlotThenTheSelectedSlotThenNone) {
    CardController& probe = NewCard(CardType::WeaponCard);
    EXPECT_EQ(probe.CheckEmptySlot(), 0);
    Hand({Saved(CardSubject::knife, 1, 1), std::nullopt, Saved(CardSubject::gun, 2, 1)});
    EXPECT_EQ(probe.CheckEmptySlot(), 1);
    FullHand();
    EXPECT_EQ(probe.CheckEmptySlot(), kAction) << "every hand slot full, nothing selected";
    // The empty list does not clear the hand: the four cards from FullHand stay, and only the
    // selected slot is filled. That is why no slot is left.
    Hand({}, Saved(CardSubject::bomb, 3, 1));
    EXPECT_EQ(probe.CheckEmptySlot(), -1) << "every slot full";
}

TEST_F(HandTest, TapSelectsAndTheSlotEmptiesAtOnce) {
    Hand({Saved(CardSubject::knife, 1, 1), Saved(CardSubject::gun, 3, 2)});
    CardController* gun = InSlot(1);
    g.TapSlot(1);
    EXPECT_EQ(InSlot(1), nullptr) << "slot 1 is empty from the tap on";
    EXPECT_EQ(Selected(), gun) << "selected from the first flight step";
    EXPECT_TRUE(gun->moveCardInPosition);
    EXPECT_FALSE(gun->clickable) << "a flying card is not clickable";
    ASSERT_TRUE(Settle());
    ExpectRestsIn(gun, kAction);
    ExpectRestsIn(InSlot(0), 0);
}

// Slots 0 and 2 are both free, so landing in 0 shows that the lowest is chosen.
TEST_F(HandTest, TapOnTheSelectedCardReturnsItToTheLowestFreeSlot) {
    Hand({std::nullopt, Saved(CardSubject::knife, 1, 1), std::nullopt, Saved(CardSubject::mine, 2, 1)},
         Saved(CardSubject::rifle, 6, 2));
    CardController* rifle = Selected();
    g.TapSlot(kAction);
    EXPECT_EQ(Selected(), nullptr) << "the action is walk at once";
    ASSERT_TRUE(Settle());
    ExpectRestsIn(rifle, 0);
}

TEST_F(HandTest, TapOnTheSelectedCardWithAFullHandChangesNothing) {
    FullHand(Saved(CardSubject::rifle, 6, 2));
    CardController* rifle = Selected();
    g.TapSlot(kAction);
    // No flight is expected, so there is none to wait for; a fixed wait gives a wrong one time to
    // show.
    g.Step(30);
    ExpectRestsIn(rifle, kAction);
}

// The bomb must take slot 2, which the gun has just left, and not slot 1, although that is the
// lowest free one.
TEST_F(HandTest, TapOnAHandCardSwapsItWithTheSelectedOne) {
    Hand({Saved(CardSubject::knife, 1, 1), std::nullopt, Saved(CardSubject::gun, 3, 2)}, Saved(CardSubject::bomb, 4, 1));
    CardController* bomb = Selected();
    CardController* gun = InSlot(2);
    g.TapSlot(2);
    ASSERT_TRUE(Settle());
    ExpectRestsIn(gun, kAction);
    ExpectRestsIn(bomb, 2);
    EXPECT_EQ(InSlot(1), nullptr);
}

// The last press is the reverse of the one before it, so neither touching down on a card nor
// lifting on it is enough alone. None of them changes the hand, which lets the three share one
// setup.
TEST_F(HandTest, PressesThatDoNotBeginAndEndOnTheSameCardSelectNothing) {
    Hand({Saved(CardSubject::knife, 1, 1), Saved(CardSubject::gun, 3, 2)});
    const Vec2 off{4.5f, -1.2f};  // below the board, between the slot rows
    struct Press {
        const char* name;
        Vec2 down, up;
    };
    for (const Press& p : {Press{"card to other card", SlotPoint(0), SlotPoint(1)},
                           Press{"card to nowhere", SlotPoint(0), off},
                           Press{"nowhere to card", off, SlotPoint(0)}}) {
        g.TouchDown(p.down);
        g.TouchMove(p.up);
        g.TouchUp(p.up);
        g.Step(30);
        EXPECT_EQ(Selected(), nullptr) << p.name;
        EXPECT_FALSE(AnyFlying()) << p.name;
    }
}

// The finger goes down and up on the same card, which would select it, but for the one frame with
// two touches in between.
TEST_F(HandTest, ASecondFingerCancelsThePress) {
    Hand({Saved(CardSubject::knife, 1, 1)});
    g.TouchDown(SlotPoint(0));
    TwoFingers(SlotPoint(0));
    g.TouchUp(SlotPoint(0));
    g.Step(30);
    EXPECT_EQ(Selected(), nullptr);
    ExpectRestsIn(InSlot(0), 0);
}

TEST_F(HandTest, TapsAreIgnoredWhileACardFliesOrTheGameIsPausedOrStopped) {
    Hand({Saved(CardSubject::knife, 1, 1), Saved(CardSubject::gun, 3, 2)});
    CardController* knife = InSlot(0);
    g.TapSlot(0);
    ASSERT_TRUE(knife->moveCardInPosition);
    // This tap must be dropped, not kept for later: once the knife has landed, the gun still rests
    // in slot 1.
    g.TapSlot(1);  // while the knife flies
    ASSERT_TRUE(Settle());
    ExpectRestsIn(knife, kAction);
    ExpectRestsIn(InSlot(1), 1);

    // The first pass has both flags true, a paused game; the second has both false, no game
    // running.
    for (bool paused : {true, false}) {
        g.gm()->GAMEPAUSED = paused;
        g.gm()->GAMESTART = paused;  // paused in a game, or no game running
        g.TapSlot(1);
        g.Step(30);
        g.gm()->GAMEPAUSED = false;
        g.gm()->GAMESTART = true;
        // Time passes again with the flags restored, so a tap that was merely held back would show
        // here.
        g.Step(30);
        ExpectRestsIn(InSlot(1), 1);
        EXPECT_EQ(Selected(), knife);
    }
}

TEST_F(HandTest, DisableAndDestroyWithoutASelectedCardLeavesTheCard) {
    Hand({Saved(CardSubject::knife, 1, 1)});
    CardController* knife = InSlot(0);
    const ObjectHandle h = knife->handle();
    knife->DisableAndDestroy();
    g.StepSeconds(2);
    // Has to come before the lines that use `knife`, whose pointer would dangle if the card had
    // been removed.
    ASSERT_NE(g.world->Get(h), nullptr);
    EXPECT_EQ(Anim(*knife).triggerCount("DestroyCard"), 0);
    ExpectRestsIn(knife, 0);
}

TEST_F(HandTest, TheSpentCardLeavesTheSelectionAtOnceAndCannotBeTappedBack) {
    Hand({}, Saved(CardSubject::gun, 3, 1));
    CardController* gun = Selected();
    // The handle outlives the card: after the removal `gun` may no longer be used, but the world
    // can still be asked whether the object exists.
    const ObjectHandle h = gun->handle();
    gun->DisableAndDestroy();
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Anim(*gun).triggerCount("DestroyCard"), 1);
    g.TapSlot(kAction);  // on the card while its removal plays
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(AnyFlying());
    g.StepSeconds(1);
    EXPECT_EQ(g.world->Get(h), nullptr) << "gone a second after it was spent";
}

// The gap at entry 1 must survive, so cards keep their saved slots and do not move up. The card
// kind checked here follows from the subject, as Saved works it out.
TEST_F(HandTest, AContinuedGameRebuildsTheSelectedCardAndHandEntries0And2) {
    Hand({Saved(CardSubject::shotgun, 2, 1), std::nullopt, Saved(CardSubject::cam, 3, 2)},
         Saved(CardSubject::bomb, 5, 2));
    ExpectRestsIn(Selected(), kAction);
    EXPECT_EQ(Selected()->type, CardType::WeaponCard);
    EXPECT_EQ(Selected()->subject, CardSubject::bomb);
    ExpectRestsIn(InSlot(0), 0);
    EXPECT_EQ(InSlot(0)->subject, CardSubject::shotgun);
    ExpectRestsIn(InSlot(2), 2);
    EXPECT_EQ(InSlot(2)->type, CardType::EyeCard);
    EXPECT_EQ(InSlot(2)->effectBound, 3);
    EXPECT_EQ(InSlot(2)->staminaNumber, 2);
    EXPECT_EQ(InSlot(1), nullptr);
    EXPECT_EQ(InSlot(3), nullptr);
    EXPECT_FALSE(AnyFlying());
}

}  // namespace
}  // namespace zarvik::testing
