#pragma once
#include <string>
#include <vector>

#include "platform/UiRect.h"

namespace zarvik {

// What the screen shown asks of a wide window: nothing (the intro, the ending: one picture made
// for a tall screen), the board in play (its two columns), or a panel open over the menu or the
// game, and where that panel lies on the 540 x 960 logical screen.
struct ScreenForm {
    enum class Kind { Portrait, Board, Panel };
    Kind kind = Kind::Portrait;
    UiRect panel{};  // Panel: the panel's place on the logical screen
    // The objects whose pictures are panels (with everything under them): what the game under a
    // panel is drawn without. None: the whole screen is the game.
    const std::vector<std::string>* panels = nullptr;
};

}  // namespace zarvik
