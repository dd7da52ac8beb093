#pragma once
#include <cstdint>

#include "platform/UiRect.h"
#include "platform/Vec.h"

namespace zarvik {

// The values a scene editor would hold, in one place. The README's "game settings" paragraph
// explains the choices.
namespace SceneSettings {
inline constexpr int MAXGRID = 10;
inline constexpr int MAXCARDS = 4;
inline constexpr int MAXWALLS = 14;
inline constexpr int MAXOIL = 3;
inline constexpr float multiplyTouchFactor = 1.0f;  // the finger aims at the cell it is over
inline constexpr float playerSpeed = 4.0f;          // cells per second
inline constexpr float enemySpeed = 4.0f;
inline constexpr float bombSpeed = 8.0f;
inline constexpr float cardSpeed = 14.0f;
// The characters' reaches and the hazard layers' walks between two hazards are the kinds table's
// (core/BoardKinds.h).
inline constexpr int potionStaminaCost = 1;  // the potion card's cost on the eye-card template

// Where the hand lies: below the board, in world units.
inline constexpr Vec3 handSlots[MAXCARDS] = {{0.9f, -2.4f, 0}, {2.9f, -2.4f, 0}, {4.9f, -2.4f, 0}, {6.9f, -2.4f, 0}};
inline constexpr Vec3 actionCardSlot{8.7f, -2.4f, 0};
inline constexpr float handMirrorX = 4.5f;  // the screen's middle: a left-handed hand is mirrored about it
}  // namespace SceneSettings

}  // namespace zarvik
