/*
 * Settles one frame's input, shows it to the recorders, steps the world with it, then runs the
 * after-step hooks.
 */
#include "platform/headless/FrameDriver.h"

#include "platform/headless/InputRecorder.h"

namespace zarvik {

void FrameDriver::Frame() {
    Input& input = world_.input;
    if (!ownTouches.empty()) {
        input = ownTouches.front();
        ownTouches.pop_front();
    } else if (source) {
        source(input);
    }
    if (filter) filter(input);
    if (recorder) recorder->Frame(input);
    if (runRecorder) runRecorder(input);
    // Copied here because the clearing below would leave lastInput() nothing to show the checks.
    last_ = input;
    world_.Step(kFrameSeconds);
    input.Clear();
    // Counted before the checks, so in the first frame they read frames() as 1.
    ++frames_;
    for (auto& check : checks) check();
    if (between) between();
}

void FrameDriver::Frames(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) Frame();
}

}  // namespace zarvik
