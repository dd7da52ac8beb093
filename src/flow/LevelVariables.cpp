#include "flow/LevelVariables.h"

#include <array>

#include "core/Globals.h"

namespace zarvik {

namespace {
// MAXEYE, MAXWEAPON, knife, bat, gun, shotgun, rifle, bomber, mine layer, trap layer, doctor.
constexpr std::array<std::array<int32_t, 11>, 11> kTable = {{
    {3, 6, 1, 1, 1, 0, 0, 0, 0, 0, 0},  // 0: the tutorial shares level 1's row
    {3, 6, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    {3, 6, 2, 1, 1, 0, 0, 0, 0, 0, 0},
    {3, 6, 2, 1, 2, 0, 0, 0, 0, 0, 0},
    {3, 6, 2, 1, 1, 1, 0, 0, 0, 0, 1},
    {3, 6, 1, 0, 2, 2, 2, 0, 0, 0, 1},
    {4, 8, 1, 0, 1, 1, 2, 0, 0, 0, 2},
    {4, 8, 1, 0, 2, 1, 2, 1, 0, 0, 1},
    {4, 8, 1, 0, 1, 1, 2, 1, 1, 0, 2},
    {4, 8, 1, 0, 1, 1, 2, 1, 1, 1, 1},
    {4, 8, 0, 0, 1, 1, 2, 2, 1, 1, 2},
}};
}  // namespace

void LevelVariables::GenerateLevelVars(int32_t level) {
    if (level < 0) return;
    if (level <= 10) {
        const auto& r = kTable[static_cast<size_t>(level)];
        MAXEYE = r[0];
        MAXWEAPON = r[1];
        knifeEnemies = r[2];
        batEnemies = r[3];
        gunEnemies = r[4];
        shotGunEnemies = r[5];
        rifleEnemies = r[6];
        bomberEnemies = r[7];
        minesEnemy = r[8];
        trapEnemies = r[9];
        doctorEnemies = r[10];
        return;
    }
    // Endless mode: drawn anew for every level, in this order.
    Random& rng = GameRandom();
    MAXEYE = rng.Range(4, 5);
    MAXWEAPON = rng.Range(8, 9);
    batEnemies = rng.Range(0, 1);
    knifeEnemies = rng.Range(1, 2);
    gunEnemies = rng.Range(1, 2);
    shotGunEnemies = rng.Range(1, 2);
    rifleEnemies = rng.Range(1, 2);
    bomberEnemies = 1;
    minesEnemy = 1;
    trapEnemies = 1;
    doctorEnemies = 1;
}

void LevelVariables::ResetStatics() {
    MAXEYE = MAXWEAPON = knifeEnemies = batEnemies = gunEnemies = shotGunEnemies = rifleEnemies = 0;
    bomberEnemies = minesEnemy = trapEnemies = doctorEnemies = 0;
}

int32_t LevelVariables::TotalEnemies() {
    return knifeEnemies + batEnemies + gunEnemies + shotGunEnemies + rifleEnemies + bomberEnemies + minesEnemy +
           trapEnemies + doctorEnemies;
}

}  // namespace zarvik
