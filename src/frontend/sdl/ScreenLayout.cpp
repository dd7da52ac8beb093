/*
 * Decides which parts of the logical screen go where in a window, and maps points between the two.
 * Make tries the split that suits the form, board or panel, and falls back on one piece holding
 * the whole screen; a split is used only when it beats the whole screen's scale by more than a
 * tenth. ToWindow and ToLogical then work from the resulting pieces alone, passing over the under
 * pieces.
 */
#include "frontend/sdl/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarvik {

namespace {
// Where a piece of `size` starts to sit centred in `room`, on a whole pixel, never off the window.
float Centred(float room, float size) {
    // The small addition keeps a result such as 99.9999, short of 100 only by float error, from
    // losing a pixel. A piece larger than its room starts at 0.
    return std::max(0.0f, std::floor((room - size) * 0.5f + 1e-3f));
}
bool Same(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

namespace {
float Whole(float v) { return std::floor(v + 1e-3f); }
}  // namespace

ScreenLayout ScreenLayout::Make(int windowW, int windowH, const ScreenForm& form) {
    ScreenLayout l;
    // At least one pixel each way, so a window reported as 0 x 0 still gives scales above zero.
    const float w = static_cast<float>(std::max(1, windowW)), h = static_cast<float>(std::max(1, windowH));
    // Two columns only where they make what matters larger than the whole screen would.
    const float portraitScale = std::min(w / kWidth, h / kHeight);
    // The strict bounds on splitY leave both parts some height, so neither column is empty.
    if (form.kind == ScreenForm::Kind::Board && w > h && form.splitY > 0 && form.splitY < kHeight) {
        const float upperH = form.splitY, lowerH = kHeight - form.splitY;
        // Both columns share one scale, so the taller part limits it. In a 1920 x 1080 window
        // split at 600 it is min(1.778, 1.8) = 1.778, against 1.125 for the whole screen, so the
        // split is taken.
        const float wideScale = std::min(w / (2 * kWidth), h / std::max(upperH, lowerH));
        if (wideScale > portraitScale * 1.1f) {
            l.wide = true;
            l.scale = l.underScale = wideScale;
            const float x0 = Centred(w, 2 * kWidth * wideScale);
            const float colW = Whole(kWidth * wideScale);
            l.pieces.push_back({{0, 0, kWidth, upperH},
                                {x0, Centred(h, upperH * wideScale), colW, Whole(upperH * wideScale)},
                                wideScale});
            l.pieces.push_back({{0, upperH, kWidth, lowerH},
                                {x0 + colW, Centred(h, lowerH * wideScale), colW, Whole(lowerH * wideScale)},
                                wideScale});
            return l;
        }
    }
    const UiRect& panel = form.panel;
    if (form.kind == ScreenForm::Kind::Panel && w > h && panel.w > 0 && panel.h > 0) {
        // The game under the panel as tall as the window, and the panel beside it as tall too,
        // both smaller alike where the two would not fit side by side.
        float under = h / kSplitY, own = h / panel.h;
        const float gapShare = 0.02f;  // of the window's width, between the columns
        const float room = w * (1 - gapShare);
        const float need = kWidth * under + panel.w * own;
        // One factor shrinks both columns and keeps their proportion: widths of 800 and 1200 in a
        // room of 1500 become 600 and 900.
        if (need > room) {
            under *= room / need;
            own *= room / need;
        }
        // Only the panel's own scale decides, however small the game beside it becomes.
        if (own > portraitScale * 1.1f) {
            l.wide = true;
            l.scale = own;
            l.underScale = under;
            const float leftW = Whole(kWidth * under), rightW = Whole(panel.w * own), gap = Whole(w * gapShare);
            const float x0 = Centred(w, leftW + gap + rightW);
            l.pieces.push_back({{0, 0, kWidth, kSplitY},
                                {x0, Centred(h, kSplitY * under), leftW, Whole(kSplitY * under)},
                                under,
                                true});
            l.pieces.push_back({panel, {x0 + leftW + gap, Centred(h, panel.h * own), rightW, Whole(panel.h * own)}, own});
            return l;
        }
    }
    l.scale = l.underScale = portraitScale;
    const float pw = Whole(kWidth * portraitScale), ph = Whole(kHeight * portraitScale);
    l.pieces.push_back({{0, 0, kWidth, kHeight}, {Centred(w, pw), Centred(h, ph), pw, ph}, portraitScale});
    return l;
}

bool ScreenLayout::HasUnder() const {
    return std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.under; });
}

bool ScreenLayout::ToWindow(Vec2 p, Vec2& out) const {
    for (const Piece& piece : pieces) {
        // The first match wins, so on an edge that two pieces share their order matters. The size
        // checks guard the divisions below.
        if (piece.under || !piece.from.Contains(p.x, p.y) || piece.from.w <= 0 || piece.from.h <= 0) continue;
        // Uses the ratio of the rectangles, not `scale`, because `to` is cut to whole pixels: at
        // scale 1.125 the 540 wide screen gets 607 pixels, not 607.5, and its right edge must land
        // on 607.
        out = {piece.to.x + (p.x - piece.from.x) * piece.to.w / piece.from.w,
               piece.to.y + (p.y - piece.from.y) * piece.to.h / piece.from.h};
        return true;
    }
    return false;
}

Vec2 ScreenLayout::ToLogical(Vec2 p) const {
    const Piece* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const Piece& piece : pieces) {
        if (piece.under) continue;
        // Clamping gives the piece's nearest point to p. Inside a piece the distance is 0, so the
        // piece under the pointer wins, and on a tie the earlier one stays.
        const float cx = std::clamp(p.x, piece.to.x, piece.to.x + piece.to.w);
        const float cy = std::clamp(p.y, piece.to.y, piece.to.y + piece.to.h);
        const float d = (cx - p.x) * (cx - p.x) + (cy - p.y) * (cy - p.y);
        if (d < bestD) {
            bestD = d;
            best = &piece;
        }
    }
    // With no piece that takes touches, or an empty one, the point comes back unchanged.
    if (!best || best->to.w <= 0 || best->to.h <= 0) return p;
    const float cx = std::clamp(p.x, best->to.x, best->to.x + best->to.w);
    const float cy = std::clamp(p.y, best->to.y, best->to.y + best->to.h);
    return {best->from.x + (cx - best->to.x) * best->from.w / best->to.w,
            best->from.y + (cy - best->to.y) * best->from.h / best->to.h};
}

bool operator==(const ScreenLayout& a, const ScreenLayout& b) {
    // Floats are compared exactly, so the slightest change makes the layouts differ. Equal piece
    // counts are settled here, before the loop indexes both lists.
    if (a.scale != b.scale || a.underScale != b.underScale || a.wide != b.wide || a.pieces.size() != b.pieces.size())
        return false;
    for (size_t i = 0; i < a.pieces.size(); ++i)
        if (!Same(a.pieces[i].from, b.pieces[i].from) || !Same(a.pieces[i].to, b.pieces[i].to) ||
            a.pieces[i].scale != b.pieces[i].scale || a.pieces[i].under != b.pieces[i].under)
            return false;
    return true;
}

}  // namespace zarvik
