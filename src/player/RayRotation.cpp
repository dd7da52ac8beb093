#include "player/RayRotation.h"

#include "core/Globals.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace zarvik {

// Looks only: the draw comes from the cosmetic stream so it never shifts the game's draws.
void RayRotation::Start() {
    rotationVerse = CosmeticRandom(world()).Range(0, 99) < 50 ? -1 : 1;
}

void RayRotation::Update() {
    gameObject().transform.rotation += DeltaTime(world()) * rotationSpeed * 10.0f * static_cast<float>(rotationVerse);
}

}  // namespace zarvik
