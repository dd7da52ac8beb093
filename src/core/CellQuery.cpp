/*
 * Both lookups ask the current world for an overlap with a circle; a 3D point loses its z.
 */
#include "core/CellQuery.h"

#include "platform/World.h"

namespace zarvik {

GameObject* CellQuery(Cell c, LayerMask mask, float radius) {
    return World::current().OverlapCircle(c.ToWorld2(), radius, mask);
}

GameObject* CellQueryAt(Vec3 point, LayerMask mask, float radius) {
    return World::current().OverlapCircle(point.xy(), radius, mask);
}

}  // namespace zarvik
