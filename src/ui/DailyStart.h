#pragma once
#include <cstdint>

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
// A game that can still be continued (paused under the menu, or saved) is never thrown away by
// it: the button takes no taps until that game is over.
class DailyStart : public Component, public Singleton<DailyStart> {
public:
    ComponentRef<Button> button;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The tap: false when there was a game to continue and nothing started.
    bool Begin();
    bool mayStart() const;
};

}  // namespace zarvik
