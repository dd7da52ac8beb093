/*
 * Runs a character's turn from the frame loop and passes the turn between characters. HandTurn
 * wakes the new holder, Update steps it, and a step that says `over` leads through OverFrom to
 * TurnOver.
 */
#include "core/TurnTaker.h"

#include "platform/GameObject.h"

namespace zarvik {

void TurnTaker::Update() {
    const bool busy = EveryFrame();
    if (scheduler_) {
        if (!begun_) {
            begun_ = true;
            BeginTurn();
        }
        if (StepTurn() == TurnStep::over) {
            // TakeBack clears scheduler_, so the pointer is saved first. It runs before OverFrom
            // so that it cannot wipe a turn handed out during TurnOver.
            TurnScheduler* s = scheduler_;
            TakeBack();
            s->OverFrom(*this);
        }
    }
    if (!busy && !scheduler_) SetUpdating(false);
}

void TurnTaker::GiveTurn(TurnScheduler& scheduler) {
    scheduler_ = &scheduler;
    begun_ = false;
    SetUpdating(true);
}

void TurnTaker::TakeBack() {
    scheduler_ = nullptr;
    begun_ = false;
}

void TurnScheduler::HandTurn(const ObjectRef& next) {
    if (next == holder_) return;
    if (GameObject* old = holder_.get())
        if (auto* t = old->GetComponent<TurnTaker>(); t && t->scheduler_ == this) t->TakeBack();
    holder_ = next;
    if (GameObject* o = next.get())
        if (auto* t = o->GetComponent<TurnTaker>()) t->GiveTurn(*this);
}

void TurnScheduler::OverFrom(TurnTaker& taker) {
    // Only the holder is stepped, so only the holder can end a turn.
    if (holder_.get() != &taker.gameObject()) return;
    TurnOver();
}

}  // namespace zarvik
