#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "platform/headless/HeadlessScript.h"

namespace zarvik {

// What a script needs to know of the game beyond the engine.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual bool PlayerMayAim() = 0;
    virtual std::optional<Vec2> SlotPoint(int slot) = 0;     // world point of a hand slot
    virtual Button* FindButton(const std::string& name) = 0;  // by its script name; none if absent
    // False when the dump cannot be written (the line then fails the script).
    virtual bool WriteDump(const std::string& file) = 0;
    // A key press (`key NAME`): false when this host has no keyboard. The keys' touches are
    // the frame's source: FillKeys puts them into each frame's input before the frame driver's
    // filter and recorder see it.
    virtual bool PressKey(const std::string&) { return false; }
    virtual bool KeysPending() { return false; }
    virtual void FillKeys(Input&) {}
    // The games service has something on its way, to send, or a run waiting for its verdict.
    virtual bool ServiceBusy() { return false; }
};

// Plays a parsed script through the same touch input a finger gives: it writes each frame's touch
// into World::input and lets the frame driver run the frame (its filter, recorder and checks).
// Status: 0 done, 2 a line failed (message names it), 3 until-player-turn (or wait-service) ran out.
class ScriptRunner {
public:
    ScriptRunner(FrameDriver& driver, ScriptHost& host);
    int Run(const std::vector<ScriptCommand>& commands, uint64_t maxFrames);
    // Plain frames with no touch (used by --frames without a script).
    void Idle(uint64_t frames);
    const std::string& error() const { return error_; }
    uint64_t frames() const { return frames_; }
    bool outOfFrames() const { return frames_ >= maxFrames_; }

    static constexpr int kFramesPerLeg = 3;
    static constexpr int kUntilPlayerTurnLimit = 10000;
    static constexpr int kLongPressFrames = 45;  // still frames of a long press (0.75 s)
    static constexpr int kWaitServiceSeconds = 60;

private:
    bool Frame();  // false when the frame budget is spent
    bool TouchFrame(TouchPhase phase, Vec2 worldPoint);
    // Down at the first point, through the others; lifted at the last unless `keepDown`.
    bool Drag(const std::vector<Vec2>& points, bool cancel, bool keepDown = false);
    bool Release();  // lifts a held finger; true when none is held
    bool Tap(Vec2 worldPoint);
    bool TapCentre(const Button& b);  // a tap on the middle of a button on screen
    int Fail(const ScriptCommand& c, const std::string& why);

    FrameDriver& driver_;
    World& world_;
    ScriptHost& host_;
    uint64_t frames_ = 0;
    uint64_t maxFrames_ = UINT64_MAX;
    std::string error_;
    std::optional<Vec2> held_;  // world point of a finger kept down by `hold`
};

}  // namespace zarvik
