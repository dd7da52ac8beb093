#pragma once
#include "platform/UiRect.h"

namespace zarvik {

// Where each panel lies on the 540 x 960 logical screen, its frame with every button of it: what
// the builders place and what a wide window shows beside the game (ScreenForms).
struct PanelPlaces {
    static constexpr UiRect kMenu{16, 196, 508, 688};      // the menu, the pause panel, settings, the question
    static constexpr UiRect kRecords{16, 96, 508, 810};
    static constexpr UiRect kHistory{16, 160, 508, 784};   // its CLOSE under the frame
    static constexpr UiRect kGameOver{20, 152, 500, 620};
    static constexpr UiRect kTips{10, 150, 520, 810};      // from under the stats bar to the foot
    static constexpr UiRect kLetters{16, 128, 508, 818};   // the letters panel (a name, a device's code)
    // The intro's and the ending's pictures: their night above these heights, the band of their
    // words below.
    static constexpr float kIntroNightFoot = 500;
    static constexpr float kEndingNightFoot = 620;
};

}  // namespace zarvik
