#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "savefile/Objects.h"

namespace zarvik {

// The saved board is always 10 x 10, whatever the live board does.
inline constexpr int kSaveGrid = 10;
// Hand slots kept in a save.
inline constexpr int kSaveHandSlots = 4;

// Highest card type and card subject a saved hand card may carry: WeaponCard 0 / EyeCard 1, and
// knife 0 .. shoes 13 (walk and nothing are actions, never cards in a hand).
inline constexpr int32_t kSavedCardTypeMax = 1;
inline constexpr int32_t kSavedCardSubjectMax = 13;

// The values a saved number can take: what a real game can reach, with room. A value outside is
// no game's, so a file that holds one is a damaged save.
struct SavedRange {
    int32_t min;
    int32_t max;
    constexpr bool Holds(int32_t v) const { return v >= min && v <= max; }
    constexpr int32_t Clamp(int64_t v) const { return static_cast<int32_t>(std::clamp<int64_t>(v, min, max)); }
};
// Level 0 is the tutorial, 1 to 10 the prison, then the endless levels: a level takes minutes of
// turns, so a hundred thousand is past any run.
inline constexpr SavedRange kSavedLevels{0, 100'000};
// 100 at the start, 50 more a level and 11 a potion, spent a point or two at a time: below 0 only
// by the cost of the last action, and short of a hundred million even at the last level.
inline constexpr SavedRange kSavedStamina{-1'000, 100'000'000};
// Three at most (a heart brings one back only up to three), below 0 only by the hits of one turn
// cycle on a board of a hundred cells.
inline constexpr SavedRange kSavedLifes{-100, 100};
// Awards of a few points and the level each, 100 for a syringe, -100 for an ally the prisoner
// kills (one a syringe paid for): a score falls little below 0. At the top the score's sums stop
// at the largest 32-bit value, which a saved board may hold (a big score stays readable).
inline constexpr SavedRange kSavedPoints{-1'000'000, INT32_MAX};
// A card shows its reach and its cost as one digit each.
inline constexpr SavedRange kSavedCardDigit{0, 9};

// Why a saved number is none a game saves ("level -16777214 is outside 0..100000"), or none.
std::optional<std::string> SavedNumberProblem(const char* name, int32_t value, SavedRange range);

const char* ObjectsName(Objects kind);
// The kind stored under a raw saved value, or none when the value names no kind.
inline std::optional<Objects> ObjectsFromValue(int32_t value) {
    if (value < 0 || value > kObjectsMax) return std::nullopt;
    return static_cast<Objects>(value);
}

// One card of the hand or the action card, as saved.
struct SavedCard {
    int32_t effectbound = 0;  // reach or strength
    int32_t staminaSub = 0;   // stamina cost
    int32_t type = 0;         // CardType value
    int32_t subject = 0;      // CardSubject value

    bool operator==(const SavedCard&) const = default;
};

// Why a saved card cannot come back into a hand, or none when it can.
std::optional<std::string> SavedCardProblem(const SavedCard& card);

using SavedLayer = std::array<std::array<Objects, kSaveGrid>, kSaveGrid>;  // [x][y]

// Snapshot of a game in progress: both layers cell by cell, the prisoner's state, score and hand.
struct SavedGameboard {
    SavedLayer characters{};
    SavedLayer world{};
    int32_t level = 0;
    int32_t stamina = 0;
    int32_t lifes = 0;
    int32_t points = 0;
    bool shield = false;
    std::array<std::optional<SavedCard>, kSaveHandSlots> cards{};  // empty slot: none
    std::optional<SavedCard> actionCard;                           // none when nothing is selected

    bool operator==(const SavedGameboard&) const = default;
};

// Why the record's level, stamina, lives or points are none a game saves, or none.
std::optional<std::string> SavedNumbersProblem(const SavedGameboard& board);

// Whether a file written from the record reads back: beyond the file's form, which the writer
// always gets right, a read asks only that every cell holds a kind, every number is in its range
// and every card is a hand card.
bool SavedGameboardReadsBack(const SavedGameboard& board);

}  // namespace zarvik
