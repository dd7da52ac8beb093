#pragma once
#include <array>
#include <optional>

#include "platform/Vec.h"

namespace zarvik {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};  // screen point in logical pixels, y growing downward
};

// The touches of the current frame, set by the front end before the frame runs.
struct Input {
    int touchCount = 0;
    std::array<Touch, 2> touches{};
    // Where a mouse rests over the window with no button down (screen point), for texts that
    // name what is under it; never a touch, never recorded, and none without a mouse.
    std::optional<Vec2> hover;
    const Touch& GetTouch(int i) const { return touches[static_cast<size_t>(i)]; }
    void Clear() { touchCount = 0; }
};

}  // namespace zarvik
