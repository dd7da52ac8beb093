#pragma once
#include <vector>

#include "platform/ScreenForm.h"
#include "platform/UiRect.h"
#include "platform/Vec.h"

namespace zarvik {

// Where the 540 x 960 logical screen goes in a window of the given pixel size. A tall window (a
// phone, or a portrait window) shows it whole, as large as fits. A wide one shows it in two
// columns side by side, each as tall as the window lets it be:
// - the board in play: the stats bar and the board, and beside them everything under the board
//   (the hand, the banners and the card texts), so the board grows to the window's height; the
//   intro and the ending alike, their night beside their words (cut where the form says);
// - a panel: the game under it (the stats bar and the board, dimmed, as they stand without the
//   panel: `under` pieces, which take no touch) and beside it the panel, as tall as the window.
// Each column has its scale, the window's pixels per logical pixel: the front end draws the
// picture at it, so pictures and text are made for the real pixels.
struct ScreenLayout {
    struct Piece {
        UiRect from;         // logical screen
        UiRect to;           // window pixels
        float scale = 1;     // window pixels per logical pixel
        bool under = false;  // the game without its panels, shown dimmed beside the panel; no touch
    };
    float scale = 1;       // of the pieces that are not under
    float underScale = 1;  // of the under pieces
    std::vector<Piece> pieces;
    bool wide = false;

    // Where the board's two columns part: just under the board's frame.
    static constexpr float kSplitY = ScreenForm::kBoardSplitY;
    static constexpr float kWidth = 540, kHeight = 960;

    static ScreenLayout Make(int windowW, int windowH, const ScreenForm& form);
    bool HasUnder() const;
    // The logical point under a window pixel: the piece holding it, else the nearest piece's
    // nearest point (a finger sliding off a column stays on its edge). Under pieces take none.
    Vec2 ToLogical(Vec2 windowPoint) const;
    // The window pixel that shows a logical point (the first piece taking touches that holds it);
    // false where no such piece shows it.
    bool ToWindow(Vec2 logical, Vec2& windowPoint) const;
    friend bool operator==(const ScreenLayout&, const ScreenLayout&);
};

}  // namespace zarvik
