#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "platform/ComponentRef.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace zarvik {

class Button;

// The keyboard as a finger: every key becomes the touches a player's finger would give, put into
// the frame's input before anything else reads it (the mis-tap guard, a recorder), so a game
// played with keys records and replays as touches and the rules see nothing new.
//
//   up down left right, w a s d   aim from the prisoner: the first press puts the finger down on
//                                 him and slides it one cell, each further press one more cell
//                                 (a press across the aim starts a new one); with the jump card
//                                 they pick the landing cell; over the open tips board up and
//                                 down slide it, as a finger does
//   enter, space                  lift the aiming finger (the action goes); with no aim, press the
//                                 button Tab picked
//   1 2 3 4, 5                    tap a hand slot, 5 the selected-card slot
//   esc                           drop the aim; else close the open panel; else pause, or go on
//   tab, shift-tab                pick the next (previous) button on screen; enter presses it
class KeyTouches {
public:
    explicit KeyTouches(World& world) : world_(world) {}

    // A key was pressed; false for a name that is not one of KeyNames().
    bool Press(const std::string& name);
    // Puts this frame's touch from the keys into `input`, unless a real finger already touches.
    void Fill(Input& input);
    // Touches still to give (a tap takes two frames).
    bool pending() const { return !queue_.empty(); }
    bool holding() const { return held_.has_value(); }
    // The button Tab picked (drawn with a ring), or none.
    Button* focused() const;

private:
    void Aim(Cell step);
    bool TipsShown() const;
    void ScrollTips(int step);  // a key's vertical step: -1 (down) shows further lines
    void Lift(TouchPhase phase);
    void TapScreen(Vec2 screen);
    void TapButton(const Button* b);
    void TapSlot(int slot);
    void Escape();
    void MoveFocus(int by);
    void SetFocus(Button* b);
    std::optional<Vec2> PrisonerPoint() const;  // world point of his cell
    void Queue(TouchPhase phase, Vec2 world);

    World& world_;
    std::deque<Touch> queue_;   // one touch per frame
    std::optional<Vec2> held_;  // world point of the finger the keys keep down
    Vec2 start_{};              // world point where the aim began
    Cell offset_{};             // cells from the start to the finger
    Cell axis_{};               // the first step of the aim held
    ObjectHandle focus_;        // the object of the picked button
};

}  // namespace zarvik
