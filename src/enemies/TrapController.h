#pragma once
#include "platform/Component.h"
#include "platform/LayerMask.h"

namespace zarvik {

// The hole trap: an enemy that steps on it skips its next two turns, the prisoner misses his
// next two turn cycles. It fires once per visitor and stays for the next one. Allies pass.
class TrapController : public Component {
  public:
    bool busy = false;  // fired for whoever stands on it now
    LayerMask enemyMask, playerMask;

    void Start() override;
    void Update() override;
};

}  // namespace zarvik
