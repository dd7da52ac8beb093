/*
 * Sets off a landed bomb on its turn; each step reports going, so the fired flag is what keeps
 * later steps from blasting again.
 */
#include "hazards/BombScript.h"

#include "platform/World.h"

namespace zarvik {

namespace {
constexpr float kRemoveDelay = 0.5f;
}

TurnStep BombScript::StepTurn() {
    if (bombReady && !fired) Fire();
    return TurnStep::going;
}

void BombScript::Fire() {
    fired = true;
    const Vec3 p = gameObject().position();
    const Cell c = CellOf(p);
    // Highest coordinate on the board; neighbours past an edge are skipped. At (0, 0) the blasts
    // are (1, 0), (1, 1), (0, 1) and the bomb's own cell.
    const auto last = static_cast<float>(MaxGrid() - 1);
    auto blast = [&](int32_t dx, int32_t dy) { Explode(Cell{c.x + dx, c.y + dy}.ToWorld()); };
    if (p.x > 0) {
        blast(-1, 0);
        if (p.y < last) blast(-1, 1);
        if (p.y > 0) blast(-1, -1);
    }
    if (p.x < last) {
        blast(1, 0);
        if (p.y < last) blast(1, 1);
        if (p.y > 0) blast(1, -1);
    }
    if (p.y < last) blast(0, 1);
    if (p.y > 0) blast(0, -1);
    Explode(p);
    world().Destroy(handle(), kRemoveDelay);
}

}  // namespace zarvik
