/*
 * Tests the order of work within one driven frame and how long a touch lives. A probe component
 * and the driver's hooks write to one shared log, so a single comparison of that log proves the
 * sequence. Input reaches the probe through the world's input, which a source may fill or a test
 * may set beforehand.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "platform/headless/InputRecorder.h"

using namespace zarvik;

namespace {

// Notes the touch each frame's Update sees.
struct TouchSeen : Component {
    std::vector<std::string>* log = nullptr;
    explicit TouchSeen(std::vector<std::string>* l) : log(l) {}
    void Update() override {
        const Input& in = world().input;
        log->push_back(in.touchCount ? "step " + std::string(InputRecorder::PhaseName(in.touches[0].phase))
                                     : "step none");
    }
};

// Members are built in declaration order and each takes the one above it by reference or value, so
// keep prefs, services, world and driver in this sequence. The log exists before the constructor
// body hands its address to the probe.
struct Driven {
    PrefStore prefs;
    Services services{prefs, 3};
    World world{services};
    FrameDriver driver{world};
    std::vector<std::string> log;
    Driven() { world.CreateObject("Probe").AddComponent<TouchSeen>(&log); }
};

TEST(FrameDriver, RunsSourceFilterRecorderStepAndChecksInThatOrder) {
    Driven d;
    std::ostringstream replay;
    InputRecorder recorder(replay, ReplayStart{});
    d.driver.source = [&](Input& in) {
        d.log.push_back("source");
        in.touchCount = 1;
        in.touches[0] = {TouchPhase::Ended, {10, 20}};
    };
    // The filter turns the release into a press: the recorder and the step see what it let through.
    d.driver.filter = [&](Input& in) {
        d.log.push_back("filter");
        in.touches[0].phase = TouchPhase::Began;
    };
    d.driver.recorder = &recorder;
    // The text depends on the touch count, so a touch left uncleared before the checks would fail
    // the comparison below.
    d.driver.checks.push_back([&] { d.log.push_back(d.world.input.touchCount ? "check with a touch" : "check"); });
    d.driver.Frame();
    EXPECT_EQ(d.log, (std::vector<std::string>{"source", "filter", "step began", "check"}))
        << "the input is cleared once the frame has stepped";
    EXPECT_EQ(d.driver.lastInput().touches[0].phase, TouchPhase::Began);
    EXPECT_NE(replay.str().find("\n0 began 10 20\n"), std::string::npos) << replay.str();
    EXPECT_EQ(recorder.frames(), 1u);
    EXPECT_EQ(d.world.time().frameCount, 1u);
    EXPECT_FLOAT_EQ(d.world.time().deltaTime, FrameDriver::kFrameSeconds);
}

TEST(FrameDriver, WithoutASourceTheTouchAlreadyInTheInputIsTheFramesAndTheNextFrameHasNone) {
    Driven d;
    d.world.input.touchCount = 1;
    d.world.input.touches[0] = {TouchPhase::Moved, {1, 1}};
    // Frame one logs the preset touch as "step moved"; frame two finds a count of zero and logs
    // "step none".
    d.driver.Frames(2);
    EXPECT_EQ(d.log, (std::vector<std::string>{"step moved", "step none"}));
    EXPECT_EQ(d.driver.frames(), 2u);
}

}  // namespace
