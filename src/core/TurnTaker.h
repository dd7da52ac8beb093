#pragma once
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// How one frame of a turn ends. A step must say it, and saying `over` is the only way a turn
// ends: the scheduler then ends it, once.
enum class [[nodiscard]] TurnStep{going, over};

class TurnScheduler;

// A character: whatever takes turns (the prisoner, an enemy, an ally, a lit bomb, a mine).
//
// The turn scheduler hands it the turn; from then on the frame loop steps its turn once a frame
// at its own place in the frame (in the frame of the hand-out when its place is still to come,
// else in the next one), BeginTurn before the first step, until a step says the turn is over.
// The scheduler may also take the turn back (a new level). A character that does not hold the
// turn and has no work of its own (EveryFrame) rests: the frame loop does not call it.
class TurnTaker : public Component {
public:
    // Whether it holds the turn.
    bool holdsTurn() const { return scheduler_ != nullptr; }

    void Update() final;

protected:
    // The first frame of its turn, before that frame's step.
    virtual void BeginTurn() {}
    // One frame of its turn.
    virtual TurnStep StepTurn() = 0;
    // What it does every frame whether or not it holds the turn, before the frame's step;
    // false while it has nothing more to do until its next turn (it rests until then).
    virtual bool EveryFrame() { return false; }

private:
    friend class TurnScheduler;
    void GiveTurn(TurnScheduler& scheduler);
    void TakeBack();

    TurnScheduler* scheduler_ = nullptr;  // the one that handed it the turn, while it holds it
    bool begun_ = false;                  // its turn's first frame has been played
};

// The one place that hands out turns (the game controller is it): one character at a time holds
// the turn, and a turn ends only when its holder says so, or when its holder is gone.
class TurnScheduler {
public:
    // The object holding the turn; none: never handed, taken back, ended, or destroyed.
    const ObjectRef& ACTIVECHARACTER = holder_;

    TurnScheduler(const TurnScheduler&) = delete;
    TurnScheduler& operator=(const TurnScheduler&) = delete;

protected:
    TurnScheduler() = default;
    virtual ~TurnScheduler() = default;

    // The turn goes to `next` (none: to nobody). Whoever held it loses it; handing it to its
    // holder changes nothing.
    void HandTurn(const ObjectRef& next);
    // Its holder's step said the turn is over (said once per turn).
    virtual void TurnOver() = 0;

private:
    friend class TurnTaker;
    void OverFrom(TurnTaker& taker);

    ObjectRef holder_;
};

}  // namespace zarvik
