#include "cards/CardController.h"

#include <span>

#include "cards/CardBoardManager.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace zarvik {

namespace {

constexpr const char* kCardBoardLayer = "CardBoard";
constexpr int kCardBoardOrder = 5;
constexpr float kRemovalSeconds = 1.0f;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// One row of a draw table: the roll r up to `lastRoll` gives `subject`, its reach drawn from
// minReach..maxReach (no draw when both are the same).
struct DrawRow {
    int lastRoll;
    CardSubject subject;
    int minReach;
    int maxReach;
};

constexpr DrawRow kWeaponDraws[] = {
    {29, CardSubject::knife, 1, 1},   {34, CardSubject::baton, 1, 1}, {59, CardSubject::gun, 2, 4},
    {69, CardSubject::shotgun, 2, 3}, {79, CardSubject::rifle, 5, 9}, {89, CardSubject::mine, 1, 3},
    {99, CardSubject::bomb, 2, 5},
};

// The shield comes last on the eye cards.
constexpr DrawRow kEyeDraws[] = {
    {19, CardSubject::cam, 1, 4},    {24, CardSubject::heart, 1, 1}, {44, CardSubject::potion, 1, 1},
    {49, CardSubject::syringe, 1, 3}, {69, CardSubject::shovel, 1, 1}, {89, CardSubject::shoes, 2, 2},
    {99, CardSubject::shield, 1, 1},
};

const DrawRow& RowFor(std::span<const DrawRow> table, int roll) {
    for (const DrawRow& row : table)
        if (roll <= row.lastRoll) return row;
    return table.back();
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
}

const std::string& CardController::FacePicture(CardSubject s) const {
    static const std::string none;
    switch (s) {
        case CardSubject::knife: return knife;
        case CardSubject::baton: return baton;
        case CardSubject::gun: return gun;
        case CardSubject::shotgun: return shotgun;
        case CardSubject::rifle: return rifle;
        case CardSubject::mine: return mine;
        case CardSubject::bomb: return bomb;
        case CardSubject::cam: return cam;
        case CardSubject::heart: return heart;
        case CardSubject::potion: return potion;
        case CardSubject::shield: return shield;
        case CardSubject::syringe: return syringe;
        case CardSubject::shovel: return shovel;
        case CardSubject::shoes: return shoes;
        case CardSubject::walk:
        case CardSubject::nothing: break;
    }
    return none;
}

void CardController::MakeTheCard() {
    if (!cardLoaded_) {
        Random& random = GameRandom();
        const int roll = random.Range(0, 99);
        const DrawRow& row = type == CardType::EyeCard ? RowFor(kEyeDraws, roll) : RowFor(kWeaponDraws, roll);
        subject = row.subject;
        if (SpriteRenderer* r = renderer.get()) r->sprite = FacePicture(subject);
        effectBound = row.minReach == row.maxReach ? row.minReach : random.Range(row.minReach, row.maxReach);
        // A potion keeps the cost its template carries.
        if (subject != CardSubject::potion) staminaNumber = random.Range(1, 2);
    }
    DrawCardFace();
}

void CardController::DrawCardFace() {
    if (SpriteRenderer* r = renderer.get()) {
        const std::string& face = FacePicture(subject);
        if (!face.empty()) r->sprite = face;
    }
    SpriteRenderer* bound = boundRenderer.get();
    SpriteRenderer* stamina = staminaRenderer.get();
    if (bound && IsDigit(effectBound)) bound->sprite = numbers[static_cast<size_t>(effectBound)];
    if (stamina && IsDigit(staminaNumber)) stamina->sprite = numbers[static_cast<size_t>(staminaNumber)];
    // A potion's reach means nothing to the player: only its cost shows, in black. A display
    // shows (with the badge under it) once it has a digit to show.
    const bool isPotion = subject == CardSubject::potion;
    if (bound) {
        bound->gameObject().SetActive(!isPotion && !bound->sprite.empty());
        bound->color = kBlack;
    }
    if (stamina) {
        stamina->gameObject().SetActive(!stamina->sprite.empty());
        stamina->color = isPotion ? kBlack : kRed;
    }
}

void CardController::ChangeCardBackImage() {
    if (SpriteRenderer* r = renderer.get()) r->sprite = type == CardType::EyeCard ? eyeCard : weaponCard;
}

void CardController::AudioCard() {
    if (SoundCues* audio = Sounds()) audio->EyeBenefitAudio();
}

void CardController::TakeTheCard() {
    revealDone_ = true;
    if (!cardLoaded_ && !spent_) moveCardInPosition = true;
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
    if (CardBoardManager* hand = CardBoardManager::instance()) gameObject().SetParent(hand->handle());
    slot = cardSlot;
    CarryDigits();
}

int32_t CardController::CheckEmptySlot() const {
    CardBoardManager* hand = CardBoardManager::instance();
    if (!hand) return kNoSlot;
    for (size_t i = 0; i < hand->cards.size(); ++i)
        if (!hand->cards[i]) return static_cast<int32_t>(i);
    return hand->ACTIONCARD ? kNoSlot : kActionSlot;
}

void CardController::MoveToPosition(int32_t position) {
    clickable = false;
    CardBoardManager* hand = CardBoardManager::instance();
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
        o.SetPosition(MoveTowards(from, target, cardSpeed * DeltaTime()));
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
    CardBoardManager* hand = CardBoardManager::instance();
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
    if (State().prisoner.STARTACTION) return;
    if (spent_) return;
    if (slot == kNoSlot) slot = CheckEmptySlot();
    if (slot < 0) return;  // no room: try again while he still stands here
    CardBoardManager* hand = CardBoardManager::instance();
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
    if (!cardLayer_) {
        cardLayer_ = o.layer;
        o.layer = Layers::Default;
    }
}

void CardController::ReturnToCardLayer() {
    if (!cardLayer_) return;
    gameObject().layer = *cardLayer_;
    cardLayer_.reset();
}

}  // namespace zarvik
