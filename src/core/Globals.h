/*
 * Inline accessors that look up the current world on each call, so they follow a change of world.
 */
#pragma once
#include <string>

#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace zarvik {

// Shorthands for the services of the current world.
inline PrefStore& Prefs() { return World::current().services().prefs; }
// Returned by reference, so draws advance the world's own generator, not a copy.
inline Random& GameRandom() { return World::current().services().random; }
inline Random& CosmeticRandom() { return World::current().services().cosmeticRandom; }
inline void DebugLogLine(const std::string& line) { World::current().services().log.Log(line); }
inline float DeltaTime() { return World::current().time().deltaTime; }

}  // namespace zarvik
