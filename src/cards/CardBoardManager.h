#pragma once
#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/LayerMask.h"
#include "platform/Template.h"
#include "platform/Vec.h"

namespace zarvik {

class CardController;
struct SavedGameboard;

// The prisoner's hand: a row of hand slots and the selected-card slot. The card in the selected
// slot is the action card; with none there the prisoner walks. A tap on a resting card selects
// it (swapping with the selected one), a tap on the selected card sends it back to the hand.
class CardBoardManager : public Component, public Singleton<CardBoardManager> {
public:
    ComponentRef<CardController> ACTIONCARD;           // the selected card; none means walk
    std::vector<Vec3> slots;                          // world anchor of each hand slot
    std::vector<ComponentRef<CardController>> cards;  // the card holding each hand slot, or none
    Vec3 actionCardSlot{};                            // world anchor of the selected-card slot
    LayerMask cardMask;                               // what a tap looks at; hand cards lie there
    bool cardBoardInteractable = false;               // the hand takes taps this frame
    int32_t MAXCARDS = 4;                             // number of hand slots (4 or 5)
    Template eyecard;                                 // rebuilds saved eye cards
    Template weaponCard;                              // rebuilds saved weapon cards

    void Awake() override;
    void Update() override;

    // True exactly when no card anywhere is flying.
    bool CheckBoardInteractable() const;
    // The selected card and the hand cards of a saved game.
    void LoadCards(const SavedGameboard& savedGameBoard);

    bool IsHandSlot(int32_t s) const { return s >= 0 && s < MAXCARDS && static_cast<size_t>(s) < cards.size(); }

private:
    void CheckInput();
    void SelectActionCard();

    bool startClick_ = false;                  // the current touch began on a clickable card
    ComponentRef<CardController> clickedCard_;  // the card under the touch that began on a card
};

}  // namespace zarvik
