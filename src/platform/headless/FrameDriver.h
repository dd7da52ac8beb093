#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Input.h"
#include "platform/World.h"

namespace zarvik {

class InputRecorder;

// One game frame, the same for every runner (the window, a headless script, the bot, a replay,
// the tests, the benchmarks). Frame runs, in order:
//   1. source: puts the frame's touches into World::input (the bot, a replay, a window's finger);
//      when it is empty they are there already (a script or a test wrote them). Touches made
//      from keys belong to the source too, so that everything after sees them as any other.
//      While `ownTouches` has frames, the frame's touches are its next one instead: touches the
//      game gives itself (a run started in a scene of its own presses its start button);
//   2. filter: may hold a touch back or give one held before (the mis-tap guard);
//   3. recorder, and the run's recorder: write down what the game gets, as a replay will give
//      it again (the run's recording begins where its run's scene was loaded);
//   4. World::Step by the frame length, then the input is cleared;
//   5. checks, after the step (the invariant checker, a test's probe), then `between`: what
//      must happen between two frames (a run's own scene is loaded there).
class FrameDriver {
public:
    // The length of one game frame; every delay and speed of the game is counted in it.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    using InputStage = std::function<void(Input& input)>;

    explicit FrameDriver(World& world) : world_(world) {}
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    InputStage source;
    InputStage filter;
    InputRecorder* recorder = nullptr;
    std::function<void(const Input& input)> runRecorder;
    std::vector<std::function<void()>> checks;
    std::function<void()> between;
    std::deque<Input> ownTouches;

    // One frame through every stage.
    void Frame();
    // `n` frames; each source or test that writes no touch leaves the frame without one.
    void Frames(uint64_t n);

    World& world() const { return world_; }
    // Frames driven so far.
    uint64_t frames() const { return frames_; }
    // The touches the last frame's step saw (after the filter).
    const Input& lastInput() const { return last_; }

private:
    World& world_;
    uint64_t frames_ = 0;
    Input last_{};
};

}  // namespace zarvik
