#pragma once
#include "platform/Component.h"
#include "platform/LayerMask.h"
#include "platform/Template.h"

namespace zarvik {

// The fog trap: stuns an enemy or an ally that steps on it for two of its turns and wounds the
// prisoner. It fires once per visitor and stays for the next one.
class FogTrap : public Component {
  public:
    bool busy = false;  // fired for whoever stands on it now
    LayerMask enemyMask, playerMask, alliedMask;
    Template bloodEffect;  // made on the trap's cell each time it fires

    void Start() override;
    void Update() override;

  private:
    void Bleed();
};

}  // namespace zarvik
