/*
 * Counts the turns a stunned character still skips and keeps its stars in step with that count.
 */
#include "enemies/EnemyLocker.h"

#include "core/LabelCues.h"

namespace zarvik {

void EnemyLocker::AddLock() {
    Lock(2);
    if (LabelCues* l = Labels(world())) l->CharacterStunned(gameObject(), lockedTurns);
}

void EnemyLocker::Lock(int32_t turns) {
    turns_ = turns;
    // Update switches itself off at zero, so a new stun must wake it to show the stars.
    SetUpdating(true);
}

void EnemyLocker::SpendLockedTurn() {
    turns_ -= 1;
}

void EnemyLocker::Update() {
    ParticleEffect* stars = starsParticles.get();
    if (turns_ <= 0) {
        if (stars) stars->Stop();
        SetUpdating(false);  // until it is stunned again
        return;
    }
    if (stars && !stars->IsPlaying()) stars->Play();
}

}  // namespace zarvik
