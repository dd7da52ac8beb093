#pragma once
#include <cstdint>

namespace zarvik {

class World;

// The level table: how many card pickups and how many enemies of each kind the next generated
// level gets. The counts are the world's: State(world).levelVars.
class LevelVariables {
public:
    // Fills every count of `world` (or of the current world) from the table (levels 0 to 10) or
    // from fresh draws (above 10); a negative level changes nothing.
    static void GenerateLevelVars(World& world, int32_t level);
    static void GenerateLevelVars(int32_t level);
    static int32_t TotalEnemies(World& world);
    static int32_t TotalEnemies();
};

}  // namespace zarvik
