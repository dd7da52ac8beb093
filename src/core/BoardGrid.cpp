/*
 * Passes grid changes to the world, once Reset has supplied one.
 */
#include "core/BoardGrid.h"

#include "platform/World.h"

namespace zarvik {

void BoardGrid::Changed() const {
    if (world_) world_->ShapeChanged();
}

}  // namespace zarvik
