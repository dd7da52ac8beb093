#pragma once
#include <string>

#include "core/GameState.h"

namespace zarvik {

// What the rules tell the run history: a run has started (in the frame it starts, so its daily
// mark shows from its first picture), the run was won (its line goes in before the ending), or it
// ended (`ending` "prisoner" or "died"; its line goes in before the continue stops being offered,
// so a kill between the two never loses it).
class HistoryCues {
public:
    virtual void RunStarted() = 0;
    virtual void RecordEscape() = 0;
    virtual void RecordEnding(const std::string& ending, bool outOfStamina) = 0;

protected:
    ~HistoryCues() = default;
};

// The current world's run history, or none.
inline HistoryCues* History() {
    return State().outlets.history.get();
}
inline HistoryCues* History(World& world) {
    return State(world).outlets.history.get(world);
}

}  // namespace zarvik
