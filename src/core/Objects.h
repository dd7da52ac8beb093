#pragma once
#include <array>
#include <cstdint>

namespace zarvik {

// Kind of object recorded in one cell of a saved layer. The names and values are the ones the
// saved file carries; they must never be renumbered. Every kind has its row in the board's
// kinds table (core/BoardKinds.h): a value added here without one does not build.
enum class Objects : int32_t {
    empty = 0,
    weaponCard,
    eyecard,
    wall,
    tvWall,
    player,
    allied,
    batEnemy,
    knifeEnemy,
    gunEnemy,
    shotGunEnemy,
    rifleEnemy,
    bomberEnemy,
    trapEnemy,
    doctorEnemy,
    minesEnemy,
    mine,
    bomb,
    trap,
    fogTrap,
    oilStain,
};

// The last value above: a new kind comes after it, and moves this on.
inline constexpr int32_t kObjectsMax = static_cast<int32_t>(Objects::oilStain);
inline constexpr size_t kObjectsCount = static_cast<size_t>(kObjectsMax) + 1;

// The saved file's name of each value, in order.
inline constexpr std::array<const char*, kObjectsCount> kObjectsNames = {
    "empty",       "weaponCard", "eyecard",  "wall",         "tvWall",     "player",      "allied",
    "batEnemy",    "knifeEnemy", "gunEnemy", "shotGunEnemy", "rifleEnemy", "bomberEnemy", "trapEnemy",
    "doctorEnemy", "minesEnemy", "mine",     "bomb",         "trap",       "fogTrap",     "oilStain",
};

}  // namespace zarvik
