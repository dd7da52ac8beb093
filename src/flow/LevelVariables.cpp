#include "flow/LevelVariables.h"

#include <algorithm>
#include <vector>

#include "core/BoardKinds.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace zarvik {

void LevelVariables::GenerateLevelVars(int32_t level) {
    GenerateLevelVars(World::current(), level);
}

void LevelVariables::GenerateLevelVars(World& world, int32_t level) {
    if (level < 0) return;
    LevelVarsState& v = State(world).levelVars;
    if (level < static_cast<int32_t>(kFixedLevels)) {
        for (const BoardKind& k : kBoardKinds) v[k.code] = k.levels.fixed[static_cast<size_t>(level)];
        return;
    }
    // Endless mode: the drawing kinds draw anew for every level, in their order; the others are fixed.
    std::vector<const BoardKind*> drawing;
    for (const BoardKind& k : kBoardKinds) {
        if (k.levels.drawOrder > 0)
            drawing.push_back(&k);
        else
            v[k.code] = k.levels.low;
    }
    std::sort(drawing.begin(), drawing.end(),
              [](const BoardKind* a, const BoardKind* b) { return a->levels.drawOrder < b->levels.drawOrder; });
    Random& rng = GameRandom(world);
    for (const BoardKind* k : drawing) v[k->code] = rng.Range(k->levels.low, k->levels.high);
}

int32_t LevelVariables::TotalEnemies() {
    return TotalEnemies(World::current());
}

int32_t LevelVariables::TotalEnemies(World& world) {
    // The enemy kinds of the kinds table, as the board places them.
    const LevelVarsState& v = State(world).levelVars;
    int32_t total = 0;
    for (const BoardKind& k : kBoardKinds)
        if (k.enemy) total += v[k.code];
    return total;
}

}  // namespace zarvik
