/*
 * Runs a particle effect's clock: Play restarts it, and Update ends a non-looping effect at its
 * duration, switching updates off one call later.
 */
#include "platform/ParticleEffect.h"

#include "platform/World.h"

namespace zarvik {

void ParticleEffect::Play() {
    playing_ = true;
    elapsed_ = 0;
    SetUpdating(true);
}

void ParticleEffect::Update() {
    if (!playing_) {
        SetUpdating(false);  // until it plays again
        return;
    }
    elapsed_ += world().time().deltaTime;
    if (!loop && elapsed_ >= duration) playing_ = false;
}

}  // namespace zarvik
