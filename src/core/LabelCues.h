#pragma once
#include <cstdint>
#include <string>

#include "core/Cell.h"
#include "core/GameState.h"

namespace zarvik {

class GameObject;

// What the rules tell the labels over the board, each where it lands: a blow on the prisoner
// (or his shield taking it), a hold that costs him turns, a character stunned, a card spent on
// nothing, a move the board refuses. The presentation shows each for a moment; nothing the rules
// do waits on it or reads it back.
class LabelCues {
public:
    // `by` is who struck, as ReceiveAttackFromEnemy was told ("knife enemy", "mine", "fog trap").
    virtual void PrisonerStruck(const std::string& by, bool blocked) = 0;
    // `by` holds him out of the next `cycles` turn cycles (the bat, the doctor, a hole trap).
    virtual void PrisonerHeld(const GameObject& by, int32_t cycles) = 0;
    virtual void CharacterStunned(const GameObject& who, int32_t turns) = 0;
    // The action's card was spent on `target` with nothing there for it to act on.
    virtual void Missed(Cell target) = 0;
    // A slide from `from` toward `step` that the first cell that way (or the board's edge) stopped.
    virtual void MoveRefused(Cell from, Cell step) = 0;

protected:
    ~LabelCues() = default;
};

// The current world's board labels, or none.
inline LabelCues* Labels() {
    return State().outlets.labels.get();
}
// The board labels of `world`, or none (a copy of the board has none).
inline LabelCues* Labels(World& world) {
    return State(world).outlets.labels.get(world);
}

}  // namespace zarvik
