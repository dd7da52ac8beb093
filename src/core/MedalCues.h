#pragma once
#include <cstdint>
#include <string>

#include "core/GameState.h"

namespace zarvik {

// What the rules tell the medal keeper: a deed of a medal ("zarvik.killer", ...) and a score
// for the leaderboard. The keeper counts, stores and reports them.
class MedalCues {
public:
    virtual void UpdateMedal(const std::string& id) = 0;
    virtual void PostScore(int32_t score) = 0;

protected:
    ~MedalCues() = default;
};

// The current world's medal keeper, or none.
inline MedalCues* MedalKeeper() {
    return State().outlets.medals.get();
}
inline MedalCues* MedalKeeper(World& world) {
    return State(world).outlets.medals.get(world);
}
// One deed of the medal `id`, told to the medal keeper if there is one.
inline void CountMedal(const std::string& id) {
    if (MedalCues* m = MedalKeeper()) m->UpdateMedal(id);
}
inline void CountMedal(World& world, const std::string& id) {
    if (MedalCues* m = MedalKeeper(world)) m->UpdateMedal(id);
}

}  // namespace zarvik
