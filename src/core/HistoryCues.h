#pragma once
#include "core/GameState.h"

namespace zarvik {

// What the rules tell the run history: a run has started (in the frame it starts, so its daily
// mark shows from its first picture), the run was won (its line goes in before the ending).
class HistoryCues {
public:
    virtual void RunStarted() = 0;
    virtual void RecordEscape() = 0;

protected:
    ~HistoryCues() = default;
};

// The current world's run history, or none.
inline HistoryCues* History() {
    return State().outlets.history.get();
}

}  // namespace zarvik
