#pragma once

namespace zarvik {

// The board is 10 x 10 cells; several rules assume it (the tutorial's monitor in row 9, the
// reach scans' last index 9).
inline constexpr int kBoardSize = 10;

}  // namespace zarvik
