#pragma once
#include "core/Cell.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"

namespace zarvik {

class World;

// Which object of a layer set stands on a cell: a circle of radius 0.2 at the cell centre.
inline constexpr float kCellQueryRadius = 0.2f;

// In `world` (a component's own), or in the current world.
GameObject* CellQuery(const World& world, Cell c, LayerMask mask, float radius = kCellQueryRadius);
GameObject* CellQueryAt(const World& world, Vec3 point, LayerMask mask, float radius = kCellQueryRadius);
GameObject* CellQuery(Cell c, LayerMask mask, float radius = kCellQueryRadius);
GameObject* CellQueryAt(Vec3 point, LayerMask mask, float radius = kCellQueryRadius);

}  // namespace zarvik
