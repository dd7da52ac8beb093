#include "enemies/EnemyLocker.h"

#include "core/LabelCues.h"

namespace zarvik {

void EnemyLocker::AddLock() {
    lockedTurns = 2;
    if (LabelCues* l = Labels()) l->CharacterStunned(gameObject(), lockedTurns);
}

void EnemyLocker::Update() {
    ParticleEffect* stars = starsParticles.get();
    if (!stars) return;
    if (lockedTurns <= 0)
        stars->Stop();
    else if (!stars->IsPlaying())
        stars->Play();
}

}  // namespace zarvik
