#pragma once
#include "platform/ScreenForm.h"
#include "platform/World.h"

namespace zarvik {

// What the main scene's screen now shown asks of a wide window: the board in play its two
// columns, an open panel (the menu, the pause panel, the tips, the game over, the history, the
// settings, the records, the question) a column of its own beside the game under it; the intro
// and the ending their night beside their words. The window's and the page's front ends lay out by it.
class ScreenForms {
public:
    static ScreenForm Of(const World& w);
};

}  // namespace zarvik
