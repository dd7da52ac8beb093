#pragma once

namespace zarvik {

// A rectangle on the logical screen (540 x 960, origin top left), for interface elements.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    float cx() const { return x + w * 0.5f; }
    float cy() const { return y + h * 0.5f; }
};

}  // namespace zarvik
