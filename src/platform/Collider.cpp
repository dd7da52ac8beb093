/*
 * Shape tests for circles and boxes, made on centres with the offset already added; overlap needs
 * real penetration, so shapes that only touch do not overlap, while ContainsPoint counts the edge
 * as inside.
 */
#include "platform/Collider.h"

#include <algorithm>

namespace zarvik {

namespace {
float SqrDistancePointBox(Vec2 p, Vec2 centre, Vec2 half) {
    // Clamped to 0 within the box's span: with half 0.4, a point 1.0 away leaves 0.6 and one 0.3
    // away leaves 0.
    float dx = std::max(std::abs(p.x - centre.x) - half.x, 0.0f);
    float dy = std::max(std::abs(p.y - centre.y) - half.y, 0.0f);
    return dx * dx + dy * dy;
}
}  // namespace

bool Collider::OverlapsCircleAsBox(Vec2 c, Vec2 p, float r) const {
    return SqrDistancePointBox(p, c, size * 0.5f) < r * r;
}

bool Collider::ContainsPoint(Vec2 at, Vec2 p) const {
    Vec2 c = at + offset;
    if (shape == Shape::Circle) return (p - c).SqrLength() <= radius * radius;
    return std::abs(p.x - c.x) <= size.x * 0.5f && std::abs(p.y - c.y) <= size.y * 0.5f;
}

bool Collider::Overlaps(Vec2 at, const Collider& other, Vec2 otherAt) const {
    if (other.shape == Shape::Circle) return OverlapsCircle(at, otherAt + other.offset, other.radius);
    // Overlap is symmetric, so a circle against a box is asked from the box's side.
    if (shape == Shape::Circle) return other.OverlapsCircle(otherAt, at + offset, radius);
    Vec2 a = at + offset, b = otherAt + other.offset;
    return std::abs(a.x - b.x) < (size.x + other.size.x) * 0.5f &&
           std::abs(a.y - b.y) < (size.y + other.size.y) * 0.5f;
}

}  // namespace zarvik
