#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/Cell.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/Vec.h"
#include "scenes/InfoLine.h"

namespace zarvik {

// Shows how a walk is given: an animated finger that presses on the prisoner, slides one cell
// the way he could walk and lets go. It plays the first time a walk is needed (until the player
// has walked once; "GestureLearned" keeps that), and again for a few seconds after a tap or a
// press on the board that did not slide, which does nothing else. It only shows; it never
// touches the game.
class GestureHint : public Component, public Singleton<GestureHint> {
public:
    static constexpr const char* kLearnedKey = "GestureLearned";
    static constexpr const char* kText = "PRESS, SLIDE, RELEASE\nthe prisoner walks the way you slide";
    static constexpr float kCycle = 1.6f;      // seconds of one press, slide and release
    static constexpr float kShortHint = 3.2f;  // seconds of the hint after a tap that did not slide
    // A press that wanders no further than the line under the board allows its long press is a
    // tap; one held as long as a long press is a reading, not a tap.
    static constexpr float kSlop = InfoLine::kSlop;
    static constexpr float kLongPress = InfoLine::kLongPress;

    ObjectRef finger;  // the picture, on the board

    void Awake() override;
    void Update() override;

    bool shown() const { return shown_; }
    // The line to show under the board while the hint plays; "" when it does not.
    std::string text() const { return shown_ ? kText : ""; }
    bool learned() const { return learned_; }

private:
    void WatchTouch();
    std::optional<Cell> WalkableNeighbour(Cell from) const;
    void Place(Cell from, Cell to, float t);

    bool learned_ = false;
    uint64_t learnedReadAt_ = 0;  // the preferences' changes when "GestureLearned" was last read
    bool shown_ = false;
    double shortUntil_ = -1;
    double started_ = 0;
    bool pressing_ = false;
    bool pressOnBoard_ = false;
    Vec2 pressAt_{};
    double pressTime_ = 0;
    float travel_ = 0;
};

}  // namespace zarvik
