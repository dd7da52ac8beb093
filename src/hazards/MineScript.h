#pragma once
#include "hazards/ThrownHazard.h"
#include "platform/LayerMask.h"

namespace zarvik {

// A mine. Mines take the first turns of every cycle. While it flies it passes its turns; once
// landed, at each of its turns it goes off if an enemy, the prisoner or an ally stands on its
// cell (the prisoner takes one hit), and otherwise passes and stays armed.
class MineScript : public ThrownHazard {
public:
    LayerMask enemyMask, playerMask, alliedMask;

protected:
    TurnStep StepTurn() override;

private:
    void FiringTest();
};

}  // namespace zarvik
