#include "core/PlayerWords.h"

#include <cctype>
#include <string>
#include <utility>

#include "core/BoardKinds.h"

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
    switch (s) {
        case CardSubject::knife:
            return "stab the enemy next to you";
        case CardSubject::baton:
            return "the baton locks an enemy for 2 turns";
        case CardSubject::gun:
            return "shoot the first enemy in line, short reach";
        case CardSubject::shotgun:
            return "shoot the first enemy in line";
        case CardSubject::rifle:
            return "shoot the first enemy in line, far";
        case CardSubject::mine:
            return "lay a mine that blows under a foot";
        case CardSubject::bomb:
            return "throw a bomb that blasts 3 x 3";
        case CardSubject::cam:
            return "the guards lose you for 3 turns";
        case CardSubject::heart:
            return "one more heart, 3 at most";
        case CardSubject::potion:
            return "11 more stamina";
        case CardSubject::shield:
            return "the next hit is absorbed";
        case CardSubject::syringe:
            return "the syringe turns an enemy ally";
        case CardSubject::shovel:
            return "dig through a wall, or dig a trap";
        case CardSubject::shoes:
            return "tap a free cell around you to land";
        case CardSubject::walk:
        case CardSubject::nothing:
            break;
    }
    return "slide on the board, 1 stamina a cell";
}

std::string CardLine(CardSubject s, int reach, int cost) {
    return std::string(ActionName(s)) + ": " + CardDoes(s) + "\nReach " + std::to_string(reach) +
           " (top left), costs " + std::to_string(cost) + " stamina (bottom right)";
}

}  // namespace zarvik::PlayerWords
