#pragma once
#include "platform/Vec.h"

namespace zarvik {

// The one collider an object may carry. A trigger reports contacts with bodies; a body is what
// a trigger can feel (the prisoner, the characters).
struct Collider {
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    float radius = 0.4f;    // circle
    Vec2 size{0.8f, 0.8f};  // box, full width and height
    Vec2 offset{};
    bool isTrigger = false;
    friend bool operator==(const Collider&, const Collider&) = default;

    static Collider Circle(float r, bool trigger = false) {
        Collider c;
        c.shape = Shape::Circle;
        c.radius = r;
        c.isTrigger = trigger;
        return c;
    }
    static Collider Box(Vec2 size, bool trigger = false, Vec2 offset = {}) {
        Collider c;
        c.shape = Shape::Box;
        c.size = size;
        c.offset = offset;
        c.isTrigger = trigger;
        return c;
    }

    // Overlap of this collider placed at `at` with a circle of radius r around p (asked by
    // every cell query).
    bool OverlapsCircle(Vec2 at, Vec2 p, float r) const {
        Vec2 c = at + offset;
        if (shape == Shape::Circle) {
            float rr = radius + r;
            return (p - c).SqrLength() < rr * rr;
        }
        return OverlapsCircleAsBox(c, p, r);
    }
    bool ContainsPoint(Vec2 at, Vec2 p) const;
    bool Overlaps(Vec2 at, const Collider& other, Vec2 otherAt) const;

private:
    bool OverlapsCircleAsBox(Vec2 centre, Vec2 p, float r) const;
};

}  // namespace zarvik
