/*
 * Looks for an object of a layer set within a circle in one world; the cell forms centre it on the
 * cell's whole coordinates, the point forms on the exact point, unrounded.
 */
#include "core/CellQuery.h"

#include "platform/World.h"

namespace zarvik {

GameObject* CellQuery(const World& world, Cell c, LayerMask mask, float radius) {
    return world.OverlapCircle(c.ToWorld2(), radius, mask);
}

GameObject* CellQueryAt(const World& world, Vec3 point, LayerMask mask, float radius) {
    return world.OverlapCircle(point.xy(), radius, mask);
}

GameObject* CellQuery(Cell c, LayerMask mask, float radius) {
    return World::current().OverlapCircle(c.ToWorld2(), radius, mask);
}

GameObject* CellQueryAt(Vec3 point, LayerMask mask, float radius) {
    return World::current().OverlapCircle(point.xy(), radius, mask);
}

}  // namespace zarvik
