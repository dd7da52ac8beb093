#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvik {

// The kinds of object recorded in the cells of a saved layer, in the order of their values
// (empty = 0, weaponCard = 1, ...): one entry each, named as the saved file names it. A new kind
// comes last; an entry is never moved or renumbered, the values are in players' saves. Every
// kind has its row in the board's kinds table (core/BoardKinds.h): an entry without one does not
// build.
// clang-format off
#define ZARVIK_SAVED_KINDS(KIND) \
    KIND(empty) \
    KIND(weaponCard) \
    KIND(eyecard) \
    KIND(wall) \
    KIND(tvWall) \
    KIND(player) \
    KIND(allied) \
    KIND(batEnemy) \
    KIND(knifeEnemy) \
    KIND(gunEnemy) \
    KIND(shotGunEnemy) \
    KIND(rifleEnemy) \
    KIND(bomberEnemy) \
    KIND(trapEnemy) \
    KIND(doctorEnemy) \
    KIND(minesEnemy) \
    KIND(mine) \
    KIND(bomb) \
    KIND(trap) \
    KIND(fogTrap) \
    KIND(oilStain)
// clang-format on

enum class Objects : int32_t {
#define ZARVIK_KIND_VALUE(name) name,
    ZARVIK_SAVED_KINDS(ZARVIK_KIND_VALUE)
#undef ZARVIK_KIND_VALUE
};

// The saved file's name of each value, in order.
inline constexpr std::array kObjectsNames = {
#define ZARVIK_KIND_NAME(name) #name,
    ZARVIK_SAVED_KINDS(ZARVIK_KIND_NAME)
#undef ZARVIK_KIND_NAME
};

inline constexpr size_t kObjectsCount = kObjectsNames.size();
// The last value: a saved value above it names no kind.
inline constexpr int32_t kObjectsMax = static_cast<int32_t>(kObjectsCount) - 1;

}  // namespace zarvik
