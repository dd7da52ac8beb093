#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

namespace zarvik {

// World positions: one unit per board cell, z kept at 0 on the board plane.
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float SqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float SqrLength() const { return x * x + y * y + z * z; }
    Vec2 xy() const { return {x, y}; }
};

// Moves `from` toward `to` by at most `maxStep`, never past it.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = std::sqrt(d.SqrLength());
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

// The engine's equality of positions: closer than 1e-5 counts as the same point.
inline bool SamePosition(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

// The very same bits, coordinate by coordinate: a place set again that changes nothing.
inline bool SameBits(Vec3 a, Vec3 b) {
    auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace zarvik
