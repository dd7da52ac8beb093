/*
 * Builds the texts a player reads from the rows of the kinds and card tables; in the kind lookups
 * the first matching row wins.
 */
#include "core/PlayerWords.h"

#include <cctype>
#include <string>
#include <utility>

#include "core/BoardKinds.h"
#include "core/CardTable.h"

namespace zarvik::PlayerWords {

std::string KindName(const std::string& inner) {
    for (const BoardKind& k : kBoardKinds)
        if (*k.inner && inner == k.inner) return k.playerName;
    return inner;
}

std::string InnerNameOf(const std::string& t) {
    for (const BoardKind& k : kBoardKinds)
        if (t == k.name) return k.inner;
    return "";
}

std::string KindTip(const BoardKind& kind) {
    std::string line;
    for (const char* c = kind.playerName; *c; ++c)
        line += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    line += ": ";
    const std::string tips = kind.tips;
    const std::pair<const char*, int> numbers[] = {
        {"{nearest}", kind.nearest}, {"{reach}", kind.reach}, {"{every}", kind.every}};
    // Copies the tips left to right, putting a number wherever a placeholder starts: with reach 2,
    // "{reach} cells" becomes "2 cells". Each pass moves i past a whole placeholder or one
    // character.
    for (size_t i = 0; i < tips.size();) {
        bool put = false;
        for (const auto& [name, value] : numbers) {
            if (tips.compare(i, std::char_traits<char>::length(name), name) == 0) {
                line += std::to_string(value);
                i += std::char_traits<char>::length(name);
                put = true;
                break;
            }
        }
        if (!put) line += tips[i++];
    }
    return line;
}

const char* CardDoes(CardSubject s) {
    const CardKind* row = FindCard(s);
    // A subject without a row gets the walk card's text.
    return row ? row->does : Card(CardSubject::walk).does;
}

std::string CardTip(const CardKind& card) {
    return std::string(card.action) + ": " + card.does;
}

std::string CardLine(CardSubject s, int reach, int cost) {
    return std::string(ActionName(s)) + ": " + CardDoes(s) + "\nReach " + std::to_string(reach) +
           " (top left), costs " + std::to_string(cost) + " stamina (bottom right)";
}

}  // namespace zarvik::PlayerWords
