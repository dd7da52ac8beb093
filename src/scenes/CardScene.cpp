#include <iterator>
#include <string>
#include <vector>

#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"
#include "ui/GameSettings.h"

namespace zarvik {

namespace {

constexpr float kCardBox = 0.8f;
constexpr int kBoardCardOrder = 2;  // above oil, below walls and characters
constexpr float kRevealSeconds = 0.6f;
constexpr float kRemovalSeconds = 1.0f;
// The reach digit sits in the card's upper left corner, the cost in the lower right, each on a
// light badge with a dark outline inside the card's edge (the 7 x 7 digit in the 9 x 11 badge).
constexpr Vec2 kBadgeSize{0.4f, 0.4f * 11 / 9};
constexpr Vec2 kDigitSize{0.4f * 7 / 9, 0.4f * 7 / 9};
constexpr Vec2 kReachOffset{-0.245f, 0.2f};
constexpr Vec2 kCostOffset{0.245f, -0.2f};
constexpr Vec2 kSlotSize{0.95f, 0.95f};

ComponentRef<SpriteRenderer> AddDigit(GameObject& card, const char* name, Vec2 offset) {
    GameObject& o = card.world().CreateObject(name, card.position(), card.handle());
    // No digit shows, nor its badge, until the reveal draws one.
    o.SetActive(false);
    SpriteRenderer& badge = o.AddComponent<SpriteRenderer>("digit_badge", "Board", kBoardCardOrder + 1);
    badge.offset = offset;
    badge.size = kBadgeSize;
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>("", "Board", kBoardCardOrder + 2);
    r.offset = offset;
    r.size = kDigitSize;
    return &r;
}

void AddCardAnimator(GameObject& o, CardController& card) {
    Animator& a = o.AddComponent<Animator>();
    a.AddState("OnBoard");
    a.AddState("Reveal", kRevealSeconds, false, "Shown");
    a.AddState("Shown");
    a.AddState("Removal", kRemovalSeconds, false, "");
    a.AddTriggerTransition("OnBoard", "ShowCard", "Reveal");
    a.AddTriggerTransition("", "DestroyCard", "Removal");
    // The clip's events drive the card: the back of its kind, the face with its values, the
    // benefit sound, and at the end the flight into the hand. The card and its animator live
    // on the same object, so the card outlives every call.
    CardController* c = &card;
    a.AddEvent("Reveal", 0.0f, "ChangeCardBackImage", [c] { c->ChangeCardBackImage(); });
    a.AddEvent("Reveal", 0.3f, "MakeTheCard", [c] { c->MakeTheCard(); });
    a.AddEvent("Reveal", 0.35f, "AudioCard", [c] { c->AudioCard(); });
    a.AddEvent("Reveal", kRevealSeconds, "TakeTheCard", [c] { c->TakeTheCard(); });
}

void BuildCard(GameObject& o, CardType type) {
    o.tag = Tags::Card;
    o.layer = Layers::Card;
    o.collider = Collider::Box({kCardBox, kCardBox}, true);
    const char* back = type == CardType::EyeCard ? "card_back_eye" : "card_back_weapon";
    // The main picture first: the card takes its object's first picture display.
    o.AddComponent<SpriteRenderer>(back, "Board", kBoardCardOrder);

    CardController& c = o.AddComponent<CardController>();
    c.type = type;
    c.weaponCard = "card_back_weapon";
    c.eyeCard = "card_back_eye";
    for (size_t i = 0; i < c.numbers.size(); ++i) c.numbers[i] = "digit_" + std::to_string(i);
    c.cardSpeed = SceneSettings::cardSpeed;
    if (type == CardType::EyeCard) c.staminaNumber = SceneSettings::potionStaminaCost;
    c.boundRenderer = AddDigit(o, "ReachDigit", kReachOffset);
    c.staminaRenderer = AddDigit(o, "CostDigit", kCostOffset);
    AddCardAnimator(o, c);
}

void AddSlotFrame(World& w, GameObject& hand, const char* name, Vec3 at, const char* sprite) {
    GameObject& o = w.CreateObject(name, at, hand.handle());
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>(sprite, "CardBoard", 0);
    r.size = kSlotSize;
}

// A left-handed hand is the row mirrored about the middle of the screen: the selected-card slot
// comes under the left thumb.
Vec3 HandPoint(Vec3 p, bool leftHanded) {
    if (leftHanded) p.x = 2.0f * SceneSettings::handMirrorX - p.x;
    return p;
}

}  // namespace

void LayOutHand(World& w, bool leftHanded) {
    CardBoardManager* hand = CardBoardManager::In(w);
    if (!hand) return;
    for (size_t i = 0; i < hand->slots.size() && i < std::size(SceneSettings::handSlots); ++i) {
        hand->slots[i] = HandPoint(SceneSettings::handSlots[i], leftHanded);
        if (GameObject* frame = w.FindByName("HandSlot" + std::to_string(i))) frame->SetPosition(hand->slots[i]);
    }
    hand->actionCardSlot = HandPoint(SceneSettings::actionCardSlot, leftHanded);
    if (GameObject* frame = w.FindByName("ActionCardSlot")) frame->SetPosition(hand->actionCardSlot);
    // Resting cards fly to their slot's new place the way a taken card flies in; a card already
    // in flight follows its slot by itself.
    std::vector<CardController*> held;
    for (auto& c : hand->cards) held.push_back(c.get());
    held.push_back(hand->ACTIONCARD.get());
    for (CardController* c : held)
        if (c && c->clickable) c->Fly();
}

void AddCardTemplates(SceneTemplates& t) {
    t.Of(Objects::weaponCard) = {"WeaponCard", [](GameObject& o) { BuildCard(o, CardType::WeaponCard); }};
    t.Of(Objects::eyecard) = {"EyeCard", [](GameObject& o) { BuildCard(o, CardType::EyeCard); }};
}

void BuildCardPart(World& w, SceneRefs& r) {
    GameObject& o = w.CreateObject("Hand");
    // Switched off while its fields are set, as a scene editor holds them, then woken.
    o.SetActive(false);
    CardBoardManager& hand = o.AddComponent<CardBoardManager>();
    hand.MAXCARDS = SceneSettings::MAXCARDS;
    hand.slots.assign(std::begin(SceneSettings::handSlots), std::end(SceneSettings::handSlots));
    hand.actionCardSlot = SceneSettings::actionCardSlot;
    hand.cardMask = LayerSets::card;
    hand.eyecard = Templates().Of(Objects::eyecard);
    hand.weaponCard = Templates().Of(Objects::weaponCard);
    for (size_t i = 0; i < hand.slots.size(); ++i)
        AddSlotFrame(w, o, ("HandSlot" + std::to_string(i)).c_str(), hand.slots[i], "hand_slot");
    AddSlotFrame(w, o, "ActionCardSlot", hand.actionCardSlot, "hand_slot_selected");
    r.hand = &o;
    o.SetActive(true);
    LayOutHand(w, GameSettings(w.services().prefs).On(GameSettings::Switch::LeftHanded));
}

}  // namespace zarvik
