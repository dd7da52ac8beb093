#pragma once
#include "core/Cell.h"

namespace zarvik {

// The board is 10 x 10 cells; several rules assume it (the tutorial's monitor in row 9, the
// reach scans' last index 9).
inline constexpr int kBoardSize = 10;

// The cell is one of the board's (a point under a finger, or a step from an edge, may lie off it).
constexpr bool OnBoard(Cell c) {
    return c.x >= 0 && c.y >= 0 && c.x < kBoardSize && c.y < kBoardSize;
}

}  // namespace zarvik
