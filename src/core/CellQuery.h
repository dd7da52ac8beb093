#pragma once
#include "core/Cell.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"

namespace zarvik {

// Which object of a layer set stands on a cell: a circle of radius 0.2 at the cell centre.
inline constexpr float kCellQueryRadius = 0.2f;

GameObject* CellQuery(Cell c, LayerMask mask, float radius = kCellQueryRadius);
GameObject* CellQueryAt(Vec3 point, LayerMask mask, float radius = kCellQueryRadius);

}  // namespace zarvik
