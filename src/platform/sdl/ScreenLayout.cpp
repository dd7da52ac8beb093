/*
 * Works out how a window shows the logical screen, and maps window points back. Make picks one
 * whole piece or two columns; ToLogical reads those pieces, so its points must be in the same
 * pixels Make was given. Equality lets a caller see that a new layout differs.
 */
#include "platform/sdl/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarvik {

namespace {
// Where a piece of `size` starts to sit centred in `room`, on a whole pixel, never off the window.
float Centred(float room, float size) {
    // The small addition keeps a float a hair under a whole number from flooring a pixel short.
    return std::max(0.0f, std::floor((room - size) * 0.5f + 1e-3f));
}
bool Same(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

ScreenLayout ScreenLayout::Make(int windowW, int windowH, bool wideAllowed) {
    ScreenLayout l;
    const float w = static_cast<float>(std::max(1, windowW)), h = static_cast<float>(std::max(1, windowH));
    // Two columns only where they make the board larger than the whole screen would.
    const float portraitScale = std::min(w / kWidth, h / kHeight);
    const float lowerH = kHeight - kSplitY;
    const float wideScale = std::min(w / (2 * kWidth), h / kSplitY);
    // At 1920 x 1080 two columns give about 1.52 against 1.125 for the whole screen, past the ten
    // percent margin, so they win.
    if (wideAllowed && w > h && wideScale > portraitScale * 1.1f) {
        l.wide = true;
        l.scale = wideScale;
        const float x0 = Centred(w, 2 * kWidth * wideScale);
        const float colW = std::floor(kWidth * wideScale + 1e-3f);
        l.pieces.push_back({{0, 0, kWidth, kSplitY},
                            {x0, Centred(h, kSplitY * wideScale), colW, std::floor(kSplitY * wideScale + 1e-3f)}});
        // Starts at x0 plus the floored colW, so the columns meet without a gap.
        l.pieces.push_back({{0, kSplitY, kWidth, lowerH},
                            {x0 + colW, Centred(h, lowerH * wideScale), colW, std::floor(lowerH * wideScale + 1e-3f)}});
        return l;
    }
    l.scale = portraitScale;
    const float pw = std::floor(kWidth * portraitScale + 1e-3f), ph = std::floor(kHeight * portraitScale + 1e-3f);
    l.pieces.push_back({{0, 0, kWidth, kHeight}, {Centred(w, pw), Centred(h, ph), pw, ph}});
    return l;
}

// Takes the nearest piece, then clamps to it. In a 1080 x 712 two-column window, (600, 332) lies
// in the right piece and gives (60, 812), while (600, 100), above that piece, is nearer the left
// one and gives (540, 100).
Vec2 ScreenLayout::ToLogical(Vec2 p) const {
    const Piece* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const Piece& piece : pieces) {
        const float cx = std::clamp(p.x, piece.to.x, piece.to.x + piece.to.w);
        const float cy = std::clamp(p.y, piece.to.y, piece.to.y + piece.to.h);
        const float d = (cx - p.x) * (cx - p.x) + (cy - p.y) * (cy - p.y);
        if (d < bestD) {
            bestD = d;
            best = &piece;
        }
    }
    // Without a usable piece the point comes back unchanged, and the divisions below never meet a
    // zero side.
    if (!best || best->to.w <= 0 || best->to.h <= 0) return p;
    const float cx = std::clamp(p.x, best->to.x, best->to.x + best->to.w);
    const float cy = std::clamp(p.y, best->to.y, best->to.y + best->to.h);
    return {best->from.x + (cx - best->to.x) * best->from.w / best->to.w,
            best->from.y + (cy - best->to.y) * best->from.h / best->to.h};
}

bool operator==(const ScreenLayout& a, const ScreenLayout& b) {
    if (a.scale != b.scale || a.wide != b.wide || a.pieces.size() != b.pieces.size()) return false;
    for (size_t i = 0; i < a.pieces.size(); ++i)
        if (!Same(a.pieces[i].from, b.pieces[i].from) || !Same(a.pieces[i].to, b.pieces[i].to)) return false;
    return true;
}

}  // namespace zarvik
