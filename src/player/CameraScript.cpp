/*
 * Starts the particle effect on its own object and does nothing without one.
 */
#include "player/CameraScript.h"

#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"

namespace zarvik {

void CameraScript::PlayParticles() {
    if (auto* p = gameObject().GetComponent<ParticleEffect>()) p->Play();
}

}  // namespace zarvik
