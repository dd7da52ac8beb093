#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "platform/headless/HeadlessScript.h"
#include "platform/headless/InputRecorder.h"
#include "platform/headless/ScriptRunner.h"

using namespace zarvik;

namespace {

// Notes the phase of each frame's touch.
struct Phases : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override {
        const Input& in = world().input;
        if (in.touchCount) log->push_back(std::string(InputRecorder::PhaseName(in.touches[0].phase)));
    }
};

// A keyboard as the game's is one: a key is a tap given over two frames, and a finger on the
// glass goes first (the key's touches wait while one touches).
struct KeyHost : ScriptHost {
    int queued = 0;
    bool PlayerMayAim() override { return true; }
    std::optional<Vec2> SlotPoint(int) override { return std::nullopt; }
    Button* FindButton(const std::string&) override { return nullptr; }
    bool WriteDump(const std::string&) override { return true; }
    bool PressKey(const std::string&) override {
        queued = 2;
        return true;
    }
    bool KeysPending() override { return queued > 0; }
    void FillKeys(Input& in) override {
        if (in.touchCount > 0 || queued == 0) return;
        in.touchCount = 1;
        in.touches[0] = Touch{queued == 2 ? TouchPhase::Began : TouchPhase::Ended, {0, 0}};
        --queued;
    }
};

struct Scripted {
    PrefStore prefs;
    Services services{prefs, 3};
    World world{services};
    FrameDriver driver{world};
    KeyHost host;
    std::vector<std::string> log;
    Scripted() { world.CreateObject("Probe").AddComponent<Phases>().log = &log; }
};

}  // namespace

// A key pressed while the script holds a finger down lifts that finger first, as every other
// touch command does: the key's touches then go, and the script goes on.
TEST(ScriptRunner, AKeyPressedWhileAFingerIsHeldLiftsItFirst) {
    Scripted s;
    const ScriptParseResult parsed = HeadlessScript::Parse("hold 1 1 2 1\nkey enter\nwait 2\n");
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ScriptRunner runner(s.driver, s.host);
    constexpr uint64_t kBudget = 500;
    EXPECT_EQ(runner.Run(parsed.commands, kBudget), 0) << runner.error();
    EXPECT_LT(runner.frames(), 20u) << "the key waited for the held finger until the frames ran out";
    EXPECT_EQ(s.log, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended", "began", "ended"}));
}
