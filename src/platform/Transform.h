#pragma once
#include <vector>

#include "platform/ObjectHandle.h"
#include "platform/Vec.h"

namespace zarvik {

// Where an object is. Positions are world positions: a parent groups its children (activation,
// destruction) but moving it does not carry them, which is all the board needs.
struct Transform {
    Vec3 position{};
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees about the view axis, for decoration
    ObjectHandle parent{};
    std::vector<ObjectHandle> children;
};

}  // namespace zarvik
