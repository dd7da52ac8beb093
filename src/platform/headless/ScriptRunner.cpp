/*
 * Turns parsed script commands into frames of finger input. Run takes the commands in order; the
 * touch ones go through Tap, Drag and Release to TouchFrame, which writes one touch, and then to
 * Frame, which charges the frame budget and lets the driver run. A false coming back up that chain
 * means the budget is spent, and Run ends with status 0 at that point. held_ carries a finger from
 * one command to the next, so each new touch lifts it first through Release.
 */
#include "platform/headless/ScriptRunner.h"

#include <chrono>
#include <thread>

#include "platform/UiEvents.h"

namespace zarvik {

// The driver, its world and the host are kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(FrameDriver& driver, ScriptHost& host)
    : driver_(driver), world_(driver.world()), host_(host) {}

// Every frame of a run is counted here. With a budget of 5, calls one to five run a frame and the
// sixth returns false without reaching the driver.
bool ScriptRunner::Frame() {
    if (frames_ >= maxFrames_) return false;
    // A held finger stays on the glass, still, through frames that give no other touch.
    if (held_ && world_.input.touchCount == 0) {
        world_.input.touchCount = 1;
        // held_ is a world point and is converted again for each frame, so the touch stays on the
        // same spot of the world if the camera changes.
        world_.input.touches[0] =
            Touch{TouchPhase::Stationary, world_.camera.WorldToScreenPoint({held_->x, held_->y, 0})};
    }
    // Keys come after the held touch, so the host sees whether a finger is already in this frame's
    // input.
    host_.FillKeys(world_.input);
    driver_.Frame();
    ++frames_;
    return true;
}

// Writes slot 0 and a count of one, so a scripted touch is one finger at a time.
bool ScriptRunner::TouchFrame(TouchPhase phase, Vec2 p) {
    world_.input.touchCount = 1;
    world_.input.touches[0] = Touch{phase, world_.camera.WorldToScreenPoint({p.x, p.y, 0})};
    return Frame();
}

bool ScriptRunner::Release() {
    if (!held_) return true;
    const Vec2 at = *held_;
    // Emptied before the last frame: even if the budget refuses that frame, no finger counts as
    // held any more.
    held_.reset();
    return TouchFrame(TouchPhase::Ended, at);
}

// Needs at least one point. Three points take 1 Began, 2 x 3 Moved and 1 Ended, 8 frames in all;
// with keepDown the last one is left out and `cancel` has no effect.
bool ScriptRunner::Drag(const std::vector<Vec2>& points, bool cancel, bool keepDown) {
    if (!Release()) return false;
    if (!TouchFrame(TouchPhase::Began, points.front())) return false;
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2 a = points[i - 1], b = points[i];
        for (int k = 1; k <= kFramesPerLeg; ++k) {
            // The steps are 1/3, 2/3 and 3/3 of the leg: from x = 0 to x = 3 the finger is at 1, 2
            // and 3, so each leg ends exactly on its point.
            Vec2 at = a + (b - a) * (static_cast<float>(k) / static_cast<float>(kFramesPerLeg));
            if (!TouchFrame(TouchPhase::Moved, at)) return false;
        }
    }
    if (keepDown) {
        held_ = points.back();
        return true;
    }
    return TouchFrame(cancel ? TouchPhase::Cancelled : TouchPhase::Ended, points.back());
}

// Two frames, or three when a held finger has to be lifted first.
bool ScriptRunner::Tap(Vec2 p) {
    return Release() && TouchFrame(TouchPhase::Began, p) && TouchFrame(TouchPhase::Ended, p);
}

// The button's rectangle is in screen units while Tap takes a world point, which TouchFrame turns
// back into a screen point.
bool ScriptRunner::TapCentre(const Button& b) {
    const Vec3 at = world_.camera.ScreenToWorldPoint({b.rect.cx(), b.rect.cy()});
    return Tap({at.x, at.y});
}

// Returns the status itself, so that Run can store the message and leave in one statement.
int ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    error_ = "line " + std::to_string(c.line) + ": " + why;
    return 2;
}

// Stops early when the budget of the last Run is spent; before a Run the limit is the largest
// uint64_t.
void ScriptRunner::Idle(uint64_t frames) {
    for (uint64_t i = 0; i < frames && Frame(); ++i) {
    }
}

// frames_ is not set back, so the budget also covers frames run earlier by Idle or another Run.
int ScriptRunner::Run(const std::vector<ScriptCommand>& commands, uint64_t maxFrames) {
    maxFrames_ = maxFrames;
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        // Once the budget is spent, commands that need no frame, such as a dump, are not carried
        // out either.
        if (outOfFrames()) return 0;
        switch (c.kind) {
            case K::Wait:
                for (int i = 0; i < c.count; ++i)
                    if (!Frame()) return 0;
                break;
            case K::Drag:
            case K::CancelDrag:
                if (!Drag(c.points, c.kind == K::CancelDrag)) return 0;
                break;
            case K::Tap:
                if (!Tap(c.points.front())) return 0;
                break;
            case K::Hold:
                if (!Drag(c.points, false, true)) return 0;
                break;
            case K::Release:
                // Release alone takes a missing finger as success, so the command checks for it
                // first.
                if (!held_) return Fail(c, "release with no finger held");
                if (!Release()) return 0;
                break;
            case K::TapSlot: {
                auto p = host_.SlotPoint(c.count);
                if (!p) return Fail(c, "no hand in this scene");
                if (!Tap(*p)) return 0;
                break;
            }
            case K::Start:
            case K::TapButton: {
                std::string name = c.kind == K::Start ? "start" : c.text;
                Button* b = host_.FindButton(name);
                // `start` is let past these two checks because the intro may still lie over its
                // button. A missing button fails here for a tap, before its rectangle is read
                // below.
                if (c.kind == K::TapButton && (!b || !b->Tappable()))
                    return Fail(c, "button '" + name + "' is not shown or not interactive");
                // A panel over it would take the tap: the script would go on as if it had been pressed.
                if (c.kind == K::TapButton && UiEvents::ButtonAt(world_, {b->rect.cx(), b->rect.cy()}) != b)
                    return Fail(c, "button '" + name + "' is covered by another panel");
                if (!b) return Fail(c, "no start button in this scene");
                if (c.kind == K::Start) {
                    // A first launch's intro lies over the menu and takes its taps: closed first,
                    // as a player closes it, so `start` starts on any data directory.
                    Button* close = host_.FindButton("close-intro");
                    if (close && close->Tappable() && !TapCentre(*close)) return 0;
                }
                if (!TapCentre(*b)) return 0;
                break;
            }
            case K::UntilPlayerTurn: {
                int n = 0;
                while (!host_.PlayerMayAim()) {
                    // The test comes before the frame, so exactly kUntilPlayerTurnLimit frames may
                    // pass, and the turn is looked at once more after the last. A budget spent
                    // sooner gives 0 instead of 3.
                    if (n++ >= kUntilPlayerTurnLimit) {
                        error_ = "line " + std::to_string(c.line) + ": the prisoner's turn did not come within " +
                                 std::to_string(kUntilPlayerTurnLimit) + " frames";
                        return 3;
                    }
                    if (!Frame()) return 0;
                }
                break;
            }
            case K::WaitService: {
                // The server answers in its own time: frames go at the window's pace meanwhile.
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitServiceSeconds);
                while (host_.ServiceBusy()) {
                    if (std::chrono::steady_clock::now() >= end) {
                        error_ = "line " + std::to_string(c.line) + ": the games service was still busy after " +
                                 std::to_string(kWaitServiceSeconds) + " seconds";
                        return 3;
                    }
                    if (!Frame()) return 0;
                    // About 60 frames a second; without the sleep the wait would use up the frame
                    // budget long before the time limit.
                    std::this_thread::sleep_for(std::chrono::microseconds(16667));
                }
                break;
            }
            case K::Key:
                // A key's touches wait while a finger touches: a held one is lifted first, as
                // every touch command lifts it, or they would wait for it for ever.
                if (!Release()) return 0;
                if (!host_.PressKey(c.text)) return Fail(c, "no keyboard in this scene");
                // The loop ends when the host has no key touch left, or with the budget.
                while (host_.KeysPending())
                    if (!Frame()) return 0;
                break;
            case K::LongPress: {
                const Vec2 p = c.points.front();
                if (!Release() || !TouchFrame(TouchPhase::Began, p)) return 0;
                // With the Began and Ended frames a long press takes 47 frames.
                for (int i = 0; i < kLongPressFrames; ++i)
                    if (!TouchFrame(TouchPhase::Stationary, p)) return 0;
                if (!TouchFrame(TouchPhase::Ended, p)) return 0;
                break;
            }
            case K::Dump:
                // Takes no frame: the dump shows the state the command before it left.
                if (!host_.WriteDump(c.text)) return Fail(c, "cannot write the dump to " + c.text);
                break;
        }
    }
    // The run ends one frame after the last line.
    Frame();
    return 0;
}

}  // namespace zarvik
