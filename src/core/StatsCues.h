#pragma once
#include "core/GameState.h"

namespace zarvik {

// What the rules tell the stats bar: the prisoner's lives, stamina and shield changed, show them.
class StatsCues {
public:
    virtual void CheckPlayerStats() = 0;

protected:
    ~StatsCues() = default;
};

// The current world's stats bar, or none.
inline StatsCues* StatsBar() {
    return State().outlets.stats.get();
}
inline StatsCues* StatsBar(World& world) {
    return State(world).outlets.stats.get(world);
}

}  // namespace zarvik
