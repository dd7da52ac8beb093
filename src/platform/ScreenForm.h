#pragma once
#include <string>
#include <vector>

#include "platform/UiRect.h"

namespace zarvik {

// What the screen shown asks of a wide window: nothing (one picture made for a tall screen), two
// columns side by side (the board in play: the board, and what lies under it; the intro and the
// ending: their night, and their words), or a panel open over the menu or the game, and where that
// panel lies on the 540 x 960 logical screen.
struct ScreenForm {
    enum class Kind { Portrait, Board, Panel };
    static constexpr float kBoardSplitY = 712;  // just under the board's frame
    Kind kind = Kind::Portrait;
    UiRect panel{};  // Panel: the panel's place on the logical screen
    // The objects whose pictures are panels (with everything under them): what the game under a
    // panel is drawn without. None: the whole screen is the game.
    const std::vector<std::string>* panels = nullptr;
    float splitY = kBoardSplitY;  // Board: where the two columns part
};

}  // namespace zarvik
