#pragma once
#include <cstdint>

namespace zarvik {

// How many card pickups and how many enemies of each kind the next generated level gets.
class LevelVariables {
public:
    static inline int32_t MAXEYE = 0;
    static inline int32_t MAXWEAPON = 0;
    static inline int32_t knifeEnemies = 0;
    static inline int32_t batEnemies = 0;
    static inline int32_t gunEnemies = 0;
    static inline int32_t shotGunEnemies = 0;
    static inline int32_t rifleEnemies = 0;
    static inline int32_t bomberEnemies = 0;
    static inline int32_t minesEnemy = 0;
    static inline int32_t trapEnemies = 0;
    static inline int32_t doctorEnemies = 0;

    // Fills every field from the table (levels 0 to 10) or from fresh draws (above 10);
    // a negative level changes nothing.
    static void GenerateLevelVars(int32_t level);
    static void ResetStatics();
    static int32_t TotalEnemies();
};

}  // namespace zarvik
