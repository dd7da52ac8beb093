#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/CardKinds.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

class CardBoardManager;

// An action card: face down on a board cell as a pickup, revealed when the prisoner takes it,
// flown into a hand slot, selected by a tap and spent when the prisoner's action with it ends.
// Its reveal and removal clips (the card's Animator, triggers "ShowCard" and "DestroyCard") call
// back ChangeCardBackImage, MakeTheCard, AudioCard and TakeTheCard.
class CardController : public Component {
public:
    using CardType = zarvik::CardType;
    using CardSubject = zarvik::CardSubject;

    // The slot index of the selected card, beyond the hand slots.
    static constexpr int kActionSlot = 5;
    static constexpr int kNoSlot = -1;

    CardType type = CardType::WeaponCard;       // fixed by the template
    CardSubject subject = CardSubject::knife;   // drawn at the reveal or restored
    int32_t effectBound = 0;                    // reach; for weapons also the points of a kill
    int32_t staminaNumber = 0;                  // what the prisoner pays when the action ends

    // Backs of a weapon card and of an eye card (the faces are the card table's).
    std::string weaponCard, eyeCard;
    // numbers[i] shows the digit i.
    std::array<std::string, 10> numbers{};

    ComponentRef<SpriteRenderer> boundRenderer;    // the reach digit
    ComponentRef<SpriteRenderer> staminaRenderer;  // the stamina digit

    bool moveCardInPosition = false;  // flying to the slot in `slot`: set by Fly()
    float cardSpeed = 1.0f;           // world units per second
    int32_t slot = kNoSlot;           // -1 none, 0..MAXCARDS-1 a hand slot, 5 the selected-card slot
    bool clickable = false;           // a tap may select it

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(GameObject& other) override;
    // Sends the card on its flight to the slot in `slot`. Between flights a card has nothing to
    // do each frame: it rests until sent off again.
    void Fly() {
        moveCardInPosition = true;
        SetUpdating(true);
    }

    // Reveal: draws subject, reach and cost on a fresh card (a restored one keeps its values),
    // then draws the face.
    void MakeTheCard();
    void ChangeCardBackImage();
    void AudioCard();
    // End of the reveal: a card taken from the board starts its flight to the claimed slot.
    void TakeTheCard();
    // A card from a saved game, resting in its slot.
    void LoadCard(int32_t effNumber, int32_t stamNumber, CardSubject subj, int32_t cardSlot);

    // The lowest free hand slot; 5 when the hand is full but nothing is selected; else -1.
    int32_t CheckEmptySlot() const;
    // One frame of the flight to slot `position`.
    void MoveToPosition(int32_t position);
    // Spends the selected card: it leaves the selection at once and goes a second later.
    void DisableAndDestroy();

    bool cardLoaded() const { return cardLoaded_; }
    // Taken from the board and its reveal still playing.
    bool revealing() const { return slot != kNoSlot && !cardLoaded_ && revealStarted_ && !revealDone_; }

private:
    void DrawCardFace();
    void ShowOnCardBoard();
    void CarryDigits();
    void LeaveBoardQueries();
    void ReturnToCardLayer();

    ComponentRef<SpriteRenderer> renderer;
    bool cardLoaded_ = false;
    bool revealStarted_ = false;
    bool revealDone_ = false;
    bool spent_ = false;
    // A claimed card leaves the card layer until it rests in the hand, so that the board's cell
    // queries (the saved board, card placement) do not count it as a pickup on its way.
    std::optional<int> cardLayer_;
};

}  // namespace zarvik
