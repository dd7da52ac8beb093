#pragma once
#include <string>

namespace zarvik {

class PrefStore;
class Random;
class World;

// Shorthands for the services of a world: a component asks its own (`Prefs(world())`); what has
// no component at hand asks the current world's.
PrefStore& Prefs(const World& world);
Random& GameRandom(const World& world);
Random& CosmeticRandom(const World& world);
void DebugLogLine(const World& world, const std::string& line);
float DeltaTime(const World& world);
PrefStore& Prefs();
Random& GameRandom();
Random& CosmeticRandom();
void DebugLogLine(const std::string& line);
float DeltaTime();

}  // namespace zarvik
