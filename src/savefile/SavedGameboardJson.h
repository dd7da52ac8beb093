#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "savefile/SavedGameboard.h"

namespace zarvik {

// A board read from JSON, or why the text is not one.
struct SavedGameboardJsonResult {
    std::optional<SavedGameboard> board;
    std::string error;

    explicit operator bool() const { return board.has_value(); }
};

// The canonical text of a saved board: fixed key order, 2-space indent, each grid column and
// each card on one line, a trailing newline. Equal boards give equal text.
std::string ToCanonicalJson(const SavedGameboard& board);

// Strict reading of the same form (any whitespace): every key present and no other, grids of
// 10 x 10 kinds 0..20, 32-bit integers, cards null or a valid hand card.
SavedGameboardJsonResult FromJson(std::string_view text);

}  // namespace zarvik
