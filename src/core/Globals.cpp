/*
 * Reads each service through the world given; the forms without a world look up the current one on
 * every call and hand it to their counterpart.
 */
#include "core/Globals.h"

#include "platform/Services.h"
#include "platform/World.h"

namespace zarvik {

PrefStore& Prefs(const World& world) {
    return world.services().prefs;
}
Random& GameRandom(const World& world) {
    return world.services().random;
}
Random& CosmeticRandom(const World& world) {
    return world.services().cosmeticRandom;
}
void DebugLogLine(const World& world, const std::string& line) {
    world.services().log.Log(line);
}
// Comes from the world's time, not from its services like the rest.
float DeltaTime(const World& world) {
    return world.time().deltaTime;
}
PrefStore& Prefs() {
    return Prefs(World::current());
}
Random& GameRandom() {
    return GameRandom(World::current());
}
Random& CosmeticRandom() {
    return CosmeticRandom(World::current());
}
void DebugLogLine(const std::string& line) {
    DebugLogLine(World::current(), line);
}
float DeltaTime() {
    return DeltaTime(World::current());
}

}  // namespace zarvik
