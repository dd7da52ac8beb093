/*
 * Drives the world in fixed steps through the optional input stages, keeping a copy of the input
 * because the original is cleared after the step.
 */
#include "platform/headless/FrameDriver.h"

#include "platform/headless/InputRecorder.h"

namespace zarvik {

void FrameDriver::Frame() {
    Input& input = world_.input;
    if (source) source(input);
    if (filter) filter(input);
    if (recorder) recorder->Frame(input);
    last_ = input;
    world_.Step(kFrameSeconds);
    input.Clear();
    ++frames_;
    for (auto& check : checks) check();
}

void FrameDriver::Frames(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) Frame();
}

}  // namespace zarvik
