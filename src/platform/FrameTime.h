#pragma once
#include <cstdint>

namespace zarvik {

// Frame time and running time of the frame loop.
struct FrameTime {
    float deltaTime = 0;  // seconds the current frame covers
    double time = 0;      // running time in seconds at the current frame
    uint64_t frameCount = 0;
};

}  // namespace zarvik
