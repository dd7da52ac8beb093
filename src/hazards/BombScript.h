#pragma once
#include "hazards/ThrownHazard.h"

namespace zarvik {

// A lit bomb. It takes its turn right after the prisoner's; at its first turn after landing it
// covers the 3 x 3 cells around it with blast cells (those on the board) and goes 0.5 s later.
// It never ends its turn itself: the turn passes when it is gone. While it still flies, its
// turn waits for the landing.
class BombScript : public ThrownHazard {
protected:
    TurnStep StepTurn() override;

private:
    void Fire();
};

}  // namespace zarvik
