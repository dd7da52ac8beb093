#pragma once
#include <vector>

#include "platform/UiRect.h"
#include "platform/Vec.h"

namespace zarvik {

// Where the 540 x 960 logical screen goes in a window of the given pixel size. A tall window (a
// phone, or a portrait window) shows it whole, as large as fits. A wide one, while the board is
// being played, shows it in two columns side by side: the stats bar and the board, and beside them
// everything under the board (the hand, the banners and the card texts), so the board grows to
// the window's height and the width is used. The scale is the window's pixels per logical pixel:
// the front end draws the picture at it, so pictures and text are made for the real pixels.
struct ScreenLayout {
    struct Piece {
        UiRect from;  // logical screen
        UiRect to;    // window pixels
    };
    float scale = 1;
    std::vector<Piece> pieces;
    bool wide = false;

    // Where the two columns part: just under the board's frame.
    static constexpr float kSplitY = 712;
    static constexpr float kWidth = 540, kHeight = 960;

    // `wideAllowed`: the screen shown has the two-column form (the board in play).
    static ScreenLayout Make(int windowW, int windowH, bool wideAllowed);
    // The logical point under a window pixel: the piece holding it, else the nearest piece's
    // nearest point (a finger sliding off a column stays on its edge).
    Vec2 ToLogical(Vec2 windowPoint) const;
    friend bool operator==(const ScreenLayout&, const ScreenLayout&);
};

}  // namespace zarvik
