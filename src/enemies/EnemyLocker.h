#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/ParticleEffect.h"

namespace zarvik {

// The stun counter every enemy and ally carries: how many of its own turns it still skips,
// with a stars effect showing while any are left.
class EnemyLocker : public Component {
  public:
    int32_t lockedTurns = 0;  // 0 = free
    ComponentRef<ParticleEffect> starsParticles;

    // Stunned for two turns. A second stun does not add up: it restarts at 2.
    void AddLock();

    void Update() override;
};

}  // namespace zarvik
