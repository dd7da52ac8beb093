#include "cards/CardController.h"

#include "cards/CardBoardManager.h"
#include "core/CardTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace zarvik {

namespace {

constexpr const char* kCardBoardLayer = "CardBoard";
constexpr int kCardBoardOrder = 5;
constexpr float kRemovalSeconds = 1.0f;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// The subject a roll from 0 to 99 draws from a deck: the deck's subjects in their draw order,
// each taking its share of the rolls.
const CardKind& Draw(Deck deck, int roll) {
    const CardKind* last = nullptr;
    int upTo = 0;
    for (int order = 1;; ++order) {
        const CardKind* next = nullptr;
        for (const CardKind& k : kCards)
            if (k.deck == deck && k.drawOrder == order) next = &k;
        if (!next) return *last;
        last = next;
        upTo += next->drawWeight;
        if (roll < upTo) return *next;
    }
}

bool IsDigit(int32_t v) { return v >= 0 && v <= 9; }

}  // namespace

void CardController::Awake() {
    renderer = gameObject().GetComponent<SpriteRenderer>();
    slot = kNoSlot;
}

void CardController::Start() { moveCardInPosition = false; }

void CardController::Update() {
    if (moveCardInPosition) MoveToPosition(slot);
    if (!moveCardInPosition) SetUpdating(false);  // until it flies again
}

void CardController::MakeTheCard() {
    if (!cardLoaded_) {
        Random& random = GameRandom(world());
        const int roll = random.Range(0, 99);
        const CardKind& row = Draw(DeckOf(type), roll);
        subject = row.subject;
        if (SpriteRenderer* r = renderer.get()) r->sprite = row.face;
        effectBound = row.minReach == row.maxReach ? row.minReach : random.Range(row.minReach, row.maxReach);
        // A potion keeps the cost its template carries.
        if (row.costDrawn) staminaNumber = random.Range(1, 2);
    }
    DrawCardFace();
}

void CardController::DrawCardFace() {
    const CardKind* row = FindCard(subject);
    if (SpriteRenderer* r = renderer.get(); r && row && *row->face) r->sprite = row->face;
    SpriteRenderer* bound = boundRenderer.get();
    SpriteRenderer* stamina = staminaRenderer.get();
    if (bound && IsDigit(effectBound)) bound->sprite = numbers[static_cast<size_t>(effectBound)];
    if (stamina && IsDigit(staminaNumber)) stamina->sprite = numbers[static_cast<size_t>(staminaNumber)];
    // A potion's reach means nothing to the player: only its cost shows, in black. A display
    // shows (with the badge under it) once it has a digit to show.
    const bool reachShown = !row || row->reachShown;
    if (bound) {
        bound->gameObject().SetActive(reachShown && !bound->sprite.empty());
        bound->color = kBlack;
    }
    if (stamina) {
        stamina->gameObject().SetActive(!stamina->sprite.empty());
        stamina->color = reachShown ? kRed : kBlack;
    }
}

void CardController::ChangeCardBackImage() {
    if (SpriteRenderer* r = renderer.get()) r->sprite = type == CardType::EyeCard ? eyeCard : weaponCard;
}

void CardController::AudioCard() {
    if (SoundCues* audio = Sounds(world())) audio->EyeBenefitAudio();
}

void CardController::TakeTheCard() {
    revealDone_ = true;
    if (!cardLoaded_ && !spent_) Fly();
}

void CardController::LoadCard(int32_t effNumber, int32_t stamNumber, CardSubject subj, int32_t cardSlot) {
    subject = subj;
    effectBound = effNumber;
    staminaNumber = stamNumber;
    cardLoaded_ = true;
    if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("ShowCard");
    revealStarted_ = true;
    ShowOnCardBoard();
    clickable = true;
    moveCardInPosition = false;
    if (CardBoardManager* hand = CardBoardManager::In(world())) gameObject().SetParent(hand->handle());
    slot = cardSlot;
    CarryDigits();
}

int32_t CardController::CheckEmptySlot() const {
    CardBoardManager* hand = CardBoardManager::In(world());
    if (!hand) return kNoSlot;
    for (size_t i = 0; i < hand->cards.size(); ++i)
        if (!hand->cards[i]) return static_cast<int32_t>(i);
    return hand->ACTIONCARD ? kNoSlot : kActionSlot;
}

void CardController::MoveToPosition(int32_t position) {
    clickable = false;
    CardBoardManager* hand = CardBoardManager::In(world());
    Vec3 target{};
    if (hand && hand->IsHandSlot(position)) {
        const auto i = static_cast<size_t>(position);
        if (i < hand->slots.size()) target = hand->slots[i];
        hand->cards[i] = this;
    } else if (hand && position == kActionSlot) {
        target = hand->actionCardSlot;
        hand->ACTIONCARD = this;
    }
    target.z = 0;

    GameObject& o = gameObject();
    if (!SamePosition(o.position(), target)) {
        Vec3 from = o.position();
        from.z = 0;
        o.SetPosition(MoveTowards(from, target, cardSpeed * DeltaTime(world())));
        CarryDigits();
        return;
    }
    clickable = true;
    moveCardInPosition = false;
    ShowOnCardBoard();
    ReturnToCardLayer();
    if (hand) o.SetParent(hand->handle());
}

void CardController::DisableAndDestroy() {
    CardBoardManager* hand = CardBoardManager::In(world());
    if (!hand || !hand->ACTIONCARD) return;
    hand->ACTIONCARD.Reset();
    // A spent card takes no further part in the hand while its removal plays: it cannot be
    // tapped, and a flight still under way does not bring it back into the selection.
    spent_ = true;
    clickable = false;
    moveCardInPosition = false;
    if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("DestroyCard");
    world().Destroy(handle(), kRemovalSeconds);
}

void CardController::OnTriggerStay(GameObject& other) {
    if (other.tag != Tags::Player) return;
    // Walking across the card does not take it; ending the action on it does.
    if (State(world()).prisoner.STARTACTION) return;
    if (spent_) return;
    if (slot == kNoSlot) slot = CheckEmptySlot();
    if (slot < 0) return;  // no room: try again while he still stands here
    CardBoardManager* hand = CardBoardManager::In(world());
    if (!hand) return;
    if (hand->IsHandSlot(slot))
        hand->cards[static_cast<size_t>(slot)] = this;
    else if (slot == kActionSlot)
        hand->ACTIONCARD = this;
    if (!revealStarted_) {
        revealStarted_ = true;
        if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("ShowCard");
    }
    ShowOnCardBoard();
    LeaveBoardQueries();
}

void CardController::ShowOnCardBoard() {
    if (SpriteRenderer* r = renderer.get()) {
        r->sortingLayer = kCardBoardLayer;
        r->sortingOrder = kCardBoardOrder;
    }
    // The digits lie on the card, each over what else its display shows (its badge).
    for (SpriteRenderer* d : {boundRenderer.get(), staminaRenderer.get()}) {
        if (!d) continue;
        for (const auto& c : d->gameObject().components())
            if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) {
                r->sortingLayer = kCardBoardLayer;
                r->sortingOrder = kCardBoardOrder + (r == d ? 2 : 1);
            }
    }
}

void CardController::CarryDigits() {
    // Parents do not carry their children: the digit displays follow the card by hand.
    for (SpriteRenderer* d : {boundRenderer.get(), staminaRenderer.get()})
        if (d && &d->gameObject() != &gameObject()) d->gameObject().SetPosition(gameObject().position());
}

void CardController::LeaveBoardQueries() {
    GameObject& o = gameObject();
    // The layer is saved only the first time. A second save would store Default as the card's own
    // layer, and ReturnToCardLayer could not bring the old one back.
    if (!cardLayer_) {
        cardLayer_ = o.layer;
        o.layer = Layers::Default;
    }
}

void CardController::ReturnToCardLayer() {
    // Cards that were loaded, or that only move within the hand, have no saved layer and keep the
    // one they are on.
    if (!cardLayer_) return;
    gameObject().layer = *cardLayer_;
    cardLayer_.reset();
}

}  // namespace zarvik
