#pragma once
#include <cstdint>
#include <ctime>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The menu's DAILY button: a new game on the day's seed, so that everyone who plays on one date
// gets the same levels. The date is the run history's clock; the game's own random source is
// reseeded, and the run history records the day's seed for the game. Otherwise it starts as the
// start button does (the tutorial first, until it has been played).
//
// A game paused under the menu is never thrown away by it: the button takes no taps until that
// game is over. Over a saved run at launch it asks first whether that run may be lost. On a clock
// outside the years 1 to 9999 there is no day to tell, and it says so.
class DailyStart : public Component, public Singleton<DailyStart> {
public:
    static constexpr const char* kNoDayNotice =
        "The clock is outside the years 1 to 9999: the day of the daily game cannot be told.";
    ComponentRef<Button> button;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The tap: false when nothing started (a game to go on with, or a question asked first).
    bool Begin();
    bool mayStart() const;

private:
    void StartDaily();
    std::time_t Now() const;  // the run history's clock
};

}  // namespace zarvik
