#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Vec.h"

namespace zarvik {

// A board cell: column x (to the right) and row y (upward, row 0 at the bottom).
struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(Cell, Cell) = default;
    friend Cell operator+(Cell a, Cell b) { return {a.x + b.x, a.y + b.y}; }
    friend Cell operator-(Cell a, Cell b) { return {a.x - b.x, a.y - b.y}; }
    Vec3 ToWorld() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }
    Vec2 ToWorld2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// The nearest integer, a value exactly halfway going to the even neighbour (2.5 gives 2).
inline int32_t RoundToCell(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The cell an object at this world position counts in.
inline Cell CellOf(Vec3 p) { return {RoundToCell(p.x), RoundToCell(p.y)}; }
inline Cell CellOf(Vec2 p) { return {RoundToCell(p.x), RoundToCell(p.y)}; }

// The four neighbour steps, in the order the game walks them.
inline constexpr Cell kLeft{-1, 0};
inline constexpr Cell kUp{0, 1};
inline constexpr Cell kRight{1, 0};
inline constexpr Cell kDown{0, -1};

}  // namespace zarvik
