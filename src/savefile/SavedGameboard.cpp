/*
 * Decides whether the values in a saved board are ones a reader accepts, and words the reason when
 * one is not. The range checks share one helper, and the number and card checks stop at the first
 * problem found, so a message names a single field. SavedGameboardReadsBack runs the cell, number
 * and card checks together and keeps only the yes or no.
 */
#include "savefile/SavedGameboard.h"

namespace zarvik {

// A value can be cast to Objects without naming a kind, so the bounds are tested before indexing:
// 20 gives "oilStain", 21 or -1 gives "?".
const char* ObjectsName(Objects kind) {
    const auto value = static_cast<int32_t>(kind);
    if (value < 0 || value > kObjectsMax) return "?";
    return kObjectsNames[static_cast<size_t>(value)];
}

// Both ends are inclusive: stamina -1000 passes, -1001 gives "stamina -1001 is outside
// -1000..100000000".
std::optional<std::string> SavedNumberProblem(const char* name, int32_t value, SavedRange range) {
    if (range.Holds(value)) return std::nullopt;
    return std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(range.min) + ".." +
           std::to_string(range.max);
}

std::optional<std::string> SavedNumbersProblem(const SavedGameboard& board) {
    if (auto p = SavedNumberProblem("level", board.level, kSavedLevels)) return p;
    if (auto p = SavedNumberProblem("stamina", board.stamina, kSavedStamina)) return p;
    if (auto p = SavedNumberProblem("lifes", board.lifes, kSavedLifes)) return p;
    return SavedNumberProblem("points", board.points, kSavedPoints);
}

std::optional<std::string> SavedCardProblem(const SavedCard& card) {
    if (auto p = SavedNumberProblem("effectbound", card.effectbound, kSavedCardDigit)) return p;
    if (auto p = SavedNumberProblem("staminaSub", card.staminaSub, kSavedCardDigit)) return p;
    // Type and subject are bounded separately; their combination is not checked.
    if (card.type < 0 || card.type > kSavedCardTypeMax) {
        return "card type " + std::to_string(card.type) + " is not a card type (0.." +
               std::to_string(kSavedCardTypeMax) + ")";
    }
    if (card.subject < 0 || card.subject > kSavedCardSubjectMax) {
        return "card subject " + std::to_string(card.subject) + " is not a hand card subject (0.." +
               std::to_string(kSavedCardSubjectMax) + ")";
    }
    return std::nullopt;
}

bool SavedGameboardReadsBack(const SavedGameboard& board) {
    for (const SavedLayer* layer : {&board.characters, &board.world})
        for (const auto& column : *layer)
            for (Objects kind : column)
                if (!ObjectsFromValue(static_cast<int32_t>(kind))) return false;
    if (SavedNumbersProblem(board)) return false;
    // An empty slot passes; only a card that is present is checked.
    for (const auto& card : board.cards)
        if (card && SavedCardProblem(*card)) return false;
    return !board.actionCard || !SavedCardProblem(*board.actionCard);
}

}  // namespace zarvik
