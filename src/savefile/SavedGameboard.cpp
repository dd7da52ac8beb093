#include "savefile/SavedGameboard.h"

namespace zarvik {

const char* ObjectsName(Objects kind) {
    const auto value = static_cast<int32_t>(kind);
    if (value < 0 || value > kObjectsMax) return "?";
    return kObjectsNames[static_cast<size_t>(value)];
}

std::optional<std::string> SavedCardProblem(const SavedCard& card) {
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
    for (const auto& card : board.cards)
        if (card && SavedCardProblem(*card)) return false;
    return !board.actionCard || !SavedCardProblem(*board.actionCard);
}

}  // namespace zarvik
