#pragma once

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

// Whether a file written from the record reads back: beyond the file's form, which the writer
// always gets right, a read asks only that every cell holds a kind and every card is a hand card.
bool SavedGameboardReadsBack(const SavedGameboard& board);

}  // namespace zarvik
