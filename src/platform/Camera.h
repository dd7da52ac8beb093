#pragma once
#include "platform/Vec.h"

namespace zarvik {

// The main camera: an orthographic view of the board plane mapped onto the logical screen
// (540 x 960 portrait, y growing downward on the screen and upward in the world).
struct Camera {
    float screenWidth = 540;
    float screenHeight = 960;
    Vec2 centre{4.5f, 3.6f};       // world point at the middle of the screen
    float pixelsPerUnit = 54.0f;   // one board cell = 54 logical pixels, the board fills the width

    Vec3 ScreenToWorldPoint(Vec2 screen) const {
        return {centre.x + (screen.x - screenWidth * 0.5f) / pixelsPerUnit,
                centre.y - (screen.y - screenHeight * 0.5f) / pixelsPerUnit, 0.0f};
    }
    Vec2 WorldToScreenPoint(Vec3 world) const {
        return {screenWidth * 0.5f + (world.x - centre.x) * pixelsPerUnit,
                screenHeight * 0.5f - (world.y - centre.y) * pixelsPerUnit};
    }
};

}  // namespace zarvik
