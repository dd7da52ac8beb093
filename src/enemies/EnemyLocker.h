#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/ParticleEffect.h"

namespace zarvik {

// The stun counter every enemy and ally carries: how many of its own turns it still skips,
// with a stars effect showing while any are left. It looks at its stars only while it is stunned
// or has just been: a free character's counter rests with it.
class EnemyLocker : public Component {
  public:
      const int32_t& lockedTurns = turns_;  // 0 = free
      ComponentRef<ParticleEffect> starsParticles;

      // Stunned for two turns. A second stun does not add up: it restarts at 2.
      void AddLock();
      // Stunned for `turns` of its own turns (a fog trap, the bomber after a throw: 2).
      void Lock(int32_t turns);
      // A stunned character's turn spent counting down.
      void SpendLockedTurn();

      void Update() override;

  private:
      int32_t turns_ = 0;
};

}  // namespace zarvik
