#pragma once
#include <vector>

#include "platform/ObjectHandle.h"
#include "platform/Vec.h"

namespace zarvik {

class GameObject;

// An object's world position as its transform shows it. It reads as a Vec3; it changes only
// through GameObject::SetPosition, which keeps the world's collider index in step.
class TransformPosition {
public:
    operator const Vec3&() const { return value_; }  // NOLINT: reads as the position itself
    const Vec3& get() const { return value_; }
    Vec2 xy() const { return value_.xy(); }

private:
    friend class GameObject;
    TransformPosition& operator=(const Vec3& v) {
        value_ = v;
        return *this;
    }
    Vec3 value_{};
};

// Where an object is. Positions are world positions: a parent groups its children (activation,
// destruction) but moving it does not carry them, which is all the board needs.
struct Transform {
    TransformPosition position;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees about the view axis, for decoration
    ObjectHandle parent{};
    std::vector<ObjectHandle> children;
};

}  // namespace zarvik
