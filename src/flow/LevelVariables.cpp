#include "flow/LevelVariables.h"

#include <array>

#include "core/BoardKinds.h"
#include "core/GameState.h"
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
    LevelVarsState& v = State().levelVars;
    if (level <= 10) {
        const auto& r = kTable[static_cast<size_t>(level)];
        v.MAXEYE = r[0];
        v.MAXWEAPON = r[1];
        v.knifeEnemies = r[2];
        v.batEnemies = r[3];
        v.gunEnemies = r[4];
        v.shotGunEnemies = r[5];
        v.rifleEnemies = r[6];
        v.bomberEnemies = r[7];
        v.minesEnemy = r[8];
        v.trapEnemies = r[9];
        v.doctorEnemies = r[10];
        return;
    }
    // Endless mode: drawn anew for every level, in this order.
    Random& rng = GameRandom();
    v.MAXEYE = rng.Range(4, 5);
    v.MAXWEAPON = rng.Range(8, 9);
    v.batEnemies = rng.Range(0, 1);
    v.knifeEnemies = rng.Range(1, 2);
    v.gunEnemies = rng.Range(1, 2);
    v.shotGunEnemies = rng.Range(1, 2);
    v.rifleEnemies = rng.Range(1, 2);
    v.bomberEnemies = 1;
    v.minesEnemy = 1;
    v.trapEnemies = 1;
    v.doctorEnemies = 1;
}

int32_t LevelVariables::TotalEnemies() {
    // The enemy kinds of the kinds table, as the board places them.
    const LevelVarsState& v = State().levelVars;
    int32_t total = 0;
    for (const BoardKind& k : kBoardKinds)
        if (k.enemy && k.perLevel) total += v.*(k.perLevel);
    return total;
}

}  // namespace zarvik
