/*
 * Turns taps on cards into changes of the selected card, and rebuilds the hand from a save. During
 * play each Update handles the touch if the hand was free at the end of the previous one, then
 * checks again whether a card is flying. A press and release on the same card leads to
 * SelectActionCard, which assigns new slots and starts the flights. Awake must run before
 * LoadCards, because it sizes the list that hand slots are checked against.
 */
#include "cards/CardBoardManager.h"

#include "cards/CardController.h"
#include "core/GameFlow.h"
#include "core/Globals.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "savefile/SavedGameboard.h"

namespace zarvik {

namespace {
constexpr float kTapRadius = 0.2f;
}

void CardBoardManager::Awake() {
    // A zero or negative MAXCARDS gives an empty list, and IsHandSlot then rejects every index.
    cards.assign(static_cast<size_t>(MAXCARDS > 0 ? MAXCARDS : 0), {});
    if (!RegisterSingleton(this)) return;
}

void CardBoardManager::Update() {
    const GameFlow* gm = Flow(world());
    if (!gm || !gm->GAMESTART || gm->GAMEPAUSED) return;
    if (cardBoardInteractable) CheckInput();
    // Worked out after the input, so the next Update's taps depend on the flights under way now.
    // While the game is paused the flag keeps its last value.
    cardBoardInteractable = CheckBoardInteractable();
}

bool CardBoardManager::CheckBoardInteractable() const {
    return !world().AnyWithTag(Tags::Card, [](const GameObject& o) {
        const auto* card = o.GetComponent<CardController>();
        return card && card->moveCardInPosition;
    });
}

void CardBoardManager::CheckInput() {
    const Input& input = world().input;
    // A second finger cancels a press in progress.
    if (input.touchCount != 1) {
        startClick_ = false;
        return;
    }
    const Touch& touch = input.GetTouch(0);
    const Vec3 point = world().camera.ScreenToWorldPoint(touch.position);
    GameObject* hit = world().OverlapCircle(point.xy(), kTapRadius, cardMask);
    CardController* card = hit ? hit->GetComponent<CardController>() : nullptr;

    // The frames without a touch between two presses clear startClick_, so only a press that
    // went down on a clickable card and lifts on the same card selects.
    if (touch.phase == TouchPhase::Began) {
        if (!card) return;
        // Stored even for a card that is not clickable; startClick_ decides whether the release
        // counts.
        clickedCard_ = card;
        if (card->clickable) {
            startClick_ = true;
            if (SoundCues* audio = Sounds(world())) audio->ReleaseAudio();
        }
    } else if (touch.phase == TouchPhase::Ended) {
        if (card && card == clickedCard_.get() && startClick_) {
            cardBoardInteractable = false;
            SelectActionCard();
        }
    }
}

// With A selected and B resting in slot 2, a tap on B empties cards[2], gives B kActionSlot and
// gives A slot 2. ACTIONCARD is not reassigned here, and a card sent back to the hand is not
// entered in cards here either.
void CardBoardManager::SelectActionCard() {
    CardController* c = clickedCard_.get();
    if (!c) return;
    CardController* selected = ACTIONCARD.get();

    if (c == selected) {
        const int32_t e = c->CheckEmptySlot();
        if (e < 0) return;  // the hand is full: the card stays selected
        ACTIONCARD.Reset();
        c->slot = e;
        c->Fly();
        return;
    }
    const int32_t s = c->slot;
    if (!IsHandSlot(s)) return;  // only a card resting in the hand can be selected
    cards[static_cast<size_t>(s)].Reset();
    c->slot = CardController::kActionSlot;
    c->Fly();
    if (selected) {
        // The two cards change places.
        selected->slot = s;
        selected->Fly();
    }
}

void CardBoardManager::LoadCards(const SavedGameboard& savedGameBoard) {
    // Any type other than the eye card uses the weapon template. An instance without a
    // CardController is destroyed and yields null, so the caller leaves that place as it was.
    auto rebuild = [this](const SavedCard& saved, Vec3 at, int32_t slot) -> CardController* {
        const bool eye = saved.type == static_cast<int32_t>(CardType::EyeCard);
        GameObject& o = world().Instantiate(eye ? eyecard : weaponCard, at);
        auto* card = o.GetComponent<CardController>();
        if (!card) {
            DebugLogLine(world(), "Card template without a card: saved card dropped");
            world().Destroy(o.handle());
            return nullptr;
        }
        card->LoadCard(saved.effectbound, saved.staminaSub, static_cast<CardSubject>(saved.subject), slot);
        return card;
    };

    if (const auto& saved = savedGameBoard.actionCard)
        if (CardController* card = rebuild(*saved, actionCardSlot, CardController::kActionSlot)) ACTIONCARD = card;

    for (size_t i = 0; i < savedGameBoard.cards.size(); ++i) {
        const auto& saved = savedGameBoard.cards[i];
        if (!saved) continue;
        const auto slot = static_cast<int32_t>(i);
        // The index must fit both lists: cards to hold the card and slots to place it. With
        // MAXCARDS 4, a saved card at index 4 is dropped.
        if (!IsHandSlot(slot) || i >= slots.size()) {
            DebugLogLine(world(), "Saved hand card " + std::to_string(i) + " has no hand slot: dropped");
            continue;
        }
        if (CardController* card = rebuild(*saved, slots[i], slot)) cards[i] = card;
    }
}

}  // namespace zarvik
