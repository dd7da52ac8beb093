#pragma once
#include <string>

#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace zarvik {

// Shorthands for the services of a world: a component asks its own (`Prefs(world())`); what has
// no component at hand asks the current world's.
inline PrefStore& Prefs(const World& world) {
    return world.services().prefs;
}
inline Random& GameRandom(const World& world) {
    return world.services().random;
}
inline Random& CosmeticRandom(const World& world) {
    return world.services().cosmeticRandom;
}
inline void DebugLogLine(const World& world, const std::string& line) {
    world.services().log.Log(line);
}
inline float DeltaTime(const World& world) {
    return world.time().deltaTime;
}
inline PrefStore& Prefs() { return World::current().services().prefs; }
inline Random& GameRandom() { return World::current().services().random; }
inline Random& CosmeticRandom() { return World::current().services().cosmeticRandom; }
inline void DebugLogLine(const std::string& line) { World::current().services().log.Log(line); }
inline float DeltaTime() { return World::current().time().deltaTime; }

}  // namespace zarvik
