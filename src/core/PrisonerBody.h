#pragma once
#include <string>

namespace zarvik {

// The prisoner as the enemies and the hazards meet him (player/PlayerController is it): held
// by a trap, the doctor or the bat, and struck.
class PrisonerBody {
public:
    bool LOCKED = false;  // held by a trap, the doctor or the bat: shows the stun stars

    // One hit from `by` (kept for the run history): the shield takes it if it is up, else a life.
    virtual void ReceiveAttackFromEnemy(const std::string& by) = 0;

protected:
    ~PrisonerBody() = default;
};

}  // namespace zarvik
