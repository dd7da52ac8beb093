// Taking a card from the board: the contact rule, the claim of a slot, the reveal and the flight.

#include "CardFixture.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "ui/AudioManager.h"

namespace zarvik::testing {
namespace {

// The slot value a card holds when it is the selected card instead of one of the hand's own slots,
// which count from 0; an unclaimed card has slot -1.
constexpr int kAction = CardController::kActionSlot;

class PickupTest : public CardTest {
protected:
    // Gives null both for a cell without a card and for an object there that has no
    // CardController, so a test checks the result before it reads through it.
    CardController* CardAt(Cell c) const {
        GameObject* o = g.At(c, LayerSets::card);
        return o ? o->GetComponent<CardController>() : nullptr;
    }
    // Through the reveal and the flight, to rest in its slot.
    bool Lands(const CardController* card) {
        // Both conditions are needed: moveCardInPosition is still false during the reveal, and
        // clickable turns true only once the card is at rest. Gives up after 300 frames and
        // returns false.
        return g.StepUntil([card] { return card->clickable && !card->moveCardInPosition; }, 300);
    }
};

// The walk runs from x = 0 to x = 6 and passes the card at x = 3, so there is contact on the way
// but no stop on its cell.
TEST_F(PickupTest, WalkingAcrossACardLeavesItOnTheBoard) {
    Board("P..w......");
    CardController* card = CardAt({3, 4});
    ASSERT_NE(card, nullptr);
    WalkTo({6, 4});
    g.StepSeconds(2);
    EXPECT_EQ(CardAt({3, 4}), card);
    EXPECT_EQ(card->slot, -1);
    EXPECT_FALSE(card->clickable) << "a card on the board is never clickable";
    EXPECT_EQ(Anim(*card).triggerCount("ShowCard"), 0);
    EXPECT_EQ(hand().cards[0].get(), nullptr);
}

TEST_F(PickupTest, EndingAWalkOnACardTakesItIntoTheLowestFreeSlot) {
    Board("P..e......");
    // The knife takes slot 0, which leaves slot 1 as the lowest free one.
    Hand({Saved(CardSubject::knife, 1, 1)});
    CardController* card = CardAt({3, 4});
    ASSERT_NE(card, nullptr);
    WalkTo({3, 4});
    // WalkTo returns as soon as STARTACTION falls; one more frame lets the card be claimed.
    g.Step();
    EXPECT_EQ(card->slot, 1);
    EXPECT_EQ(hand().cards[1].get(), card) << "registered from the claim on";
    EXPECT_TRUE(card->revealing());
    EXPECT_EQ(g.At({3, 4}, LayerSets::world), nullptr) << "a claimed card is no pickup for the board's queries";

    // The flag marks the change from reveal to flight. In between the two resting states the card
    // is neither revealing nor clickable, and the board is not interactable.
    ASSERT_TRUE(g.StepUntil([&] { return card->moveCardInPosition; }, 120));
    EXPECT_FALSE(card->revealing());
    EXPECT_FALSE(card->clickable);
    EXPECT_FALSE(hand().CheckBoardInteractable());
    ASSERT_TRUE(Lands(card));
    EXPECT_EQ(card->gameObject().position(), SceneSettings::handSlots[1]);
    EXPECT_TRUE(card->clickable);
    EXPECT_EQ(card->gameObject().parent(), &hand().gameObject());
    EXPECT_EQ(card->gameObject().layer, Layers::Card) << "a resting hand card can be tapped";
    EXPECT_EQ(card->type, CardType::EyeCard);
    // The card's subject is not fixed by the map, so only the range of eye subjects, cam to shoes,
    // can be checked.
    EXPECT_GE(card->subject, CardSubject::cam);
    EXPECT_LE(card->subject, CardSubject::shoes);
    EXPECT_EQ(Anim(*card).triggerCount("ShowCard"), 1) << "the reveal is not restarted while he stands there";
    for (GameObject* digit : {&card->boundRenderer->gameObject(), &card->staminaRenderer->gameObject()})
        EXPECT_EQ(digit->position(), card->gameObject().position()) << "the digits travel with the card";
}

TEST_F(PickupTest, TheRevealDrawsThenSoundsThenFlies) {
    Board("P.w.......");
    CardController* card = CardAt({2, 4});
    ASSERT_NE(card, nullptr);
    Main(*card)->sprite = "";
    AudioSource& benefit = *AudioManager::instance()->benefit.get();
    WalkTo({2, 4});
    // Each holds the first frame at which its event was seen, and -1 until then, so an event that
    // never came fails the checks below before any order is compared.
    int back = -1, face = -1, sound = -1, flight = -1;
    for (int frame = 0; frame < 120 && flight < 0; ++frame) {
        g.Step();
        if (back < 0 && Main(*card)->sprite == "card_back_weapon") back = frame;
        if (face < 0 && Main(*card)->sprite.rfind("card_face_", 0) == 0) face = frame;
        if (sound < 0 && benefit.IsPlaying()) sound = frame;
        if (card->moveCardInPosition) flight = frame;
    }
    ASSERT_GE(back, 0);
    ASSERT_GE(face, 0);
    ASSERT_GE(sound, 0);
    ASSERT_GE(flight, 0);
    EXPECT_LT(back, face);
    // The face and the sound may fall in the same frame; the other steps must be strictly apart.
    EXPECT_LE(face, sound);
    EXPECT_LT(sound, flight);
}

TEST_F(PickupTest, WithTheHandFullTheTakenCardBecomesTheSelectedCard) {
    Board("P.w.......");
    // Fills the four hand slots and selects nothing, so the selected-card slot is the only one
    // left to claim.
    FullHand();
    CardController* card = CardAt({2, 4});
    WalkTo({2, 4});
    g.Step();
    EXPECT_EQ(card->slot, kAction);
    EXPECT_EQ(hand().ACTIONCARD.get(), card);
    ASSERT_TRUE(Lands(card));
    EXPECT_EQ(card->gameObject().position(), SceneSettings::actionCardSlot);
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Step();
    EXPECT_EQ(State().prisoner.ACTION, card->subject) << "his next action is the card's";
}

// With a short turn cycle his next action can use the taken card before it lands.
TEST_F(PickupTest, ACardSpentBeforeItLandsStaysSpent) {
    Board("P.w.......");
    FullHand();
    CardController* card = CardAt({2, 4});
    WalkTo({2, 4});
    g.Step();
    ASSERT_EQ(hand().ACTIONCARD.get(), card);
    // The object may be destroyed during the loop, so its life is followed through the handle and
    // not by reading through the pointer.
    const ObjectHandle h = card->handle();
    card->DisableAndDestroy();  // what the end of an action with it does
    for (int frame = 0; frame < 90 && g.world->Get(h); ++frame) {
        g.Step();
        // Checked on every frame, since a reveal still under way could register the card again at
        // any point before it is gone.
        ASSERT_EQ(hand().ACTIONCARD.get(), nullptr) << "frame " << frame;
    }
    EXPECT_EQ(g.world->Get(h), nullptr);
}

TEST_F(PickupTest, WithEverySlotFullTheCardWaitsUntilTheSelectedCardIsSpent) {
    Board("P.........");
    // Four hand cards and a selected rifle leave no slot to claim.
    FullHand(Saved(CardSubject::rifle, 7, 1));
    // A card dropped where he stands, with no slot for it.
    auto* card =
        g.world->Instantiate(Templates().Of(Objects::weaponCard), Cell{0, 4}.ToWorld()).GetComponent<CardController>();
    g.StepSeconds(1);
    EXPECT_EQ(card->slot, -1) << "no slot free: it stays on the board";
    EXPECT_EQ(CardAt({0, 4}), card);
    EXPECT_EQ(Anim(*card).triggerCount("ShowCard"), 0);

    // A shot leaves him on the card; the spent rifle frees the selected-card slot.
    ASSERT_TRUE(g.PlayerMayAim());
    // With the rifle selected this drag is a shot towards x = 1, not a walk, so he is still
    // touching the card when the slot comes free.
    g.Drag({{0, 4}, {1, 4}});
    ASSERT_TRUE(g.StepUntil([] { return !State().prisoner.STARTACTION; }, 600));
    g.Step();
    EXPECT_EQ(CellOf(g.player()->position()), (Cell{0, 4}));
    EXPECT_EQ(card->slot, kAction);
    EXPECT_EQ(hand().ACTIONCARD.get(), card);
    // Long enough for the reveal and the flight, so the position checked next is the one at rest.
    g.StepSeconds(2);
    EXPECT_EQ(hand().ACTIONCARD.get(), card) << "the spent rifle never comes back";
    EXPECT_EQ(card->gameObject().position(), SceneSettings::actionCardSlot);
}

TEST_F(PickupTest, OnlyThePrisonerTakesCards) {
    Board("P........K");
    GameObject& enemyCard = g.world->Instantiate(Templates().Of(Objects::weaponCard), Cell{9, 4}.ToWorld());
    // A bare body with a collider, tagged as an ally and placed on the second card's cell: it can
    // touch the card, but it is not the prisoner.
    GameObject& stranger = g.world->CreateObject("Stranger", Cell{5, 4}.ToWorld());
    stranger.tag = Tags::Allied;
    stranger.collider = Collider::Circle(0.3f);
    stranger.body = true;
    GameObject& allyCard = g.world->Instantiate(Templates().Of(Objects::eyecard), Cell{5, 4}.ToWorld());
    g.StepSeconds(2);
    for (GameObject* o : {&enemyCard, &allyCard}) {
        auto* c = o->GetComponent<CardController>();
        EXPECT_EQ(c->slot, -1);
        EXPECT_EQ(Anim(*c).triggerCount("ShowCard"), 0);
    }
    // The hand was never filled here, so a wrongly taken card would have gone to slot 0 first.
    EXPECT_EQ(hand().cards[0].get(), nullptr);
}

}  // namespace
}  // namespace zarvik::testing
