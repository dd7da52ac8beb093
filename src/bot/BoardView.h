#pragma once
#include <array>
#include <vector>

#include "core/BoardConstants.h"
#include "core/CardKinds.h"
#include "core/Cell.h"
#include "save/SavedGameboard.h"

namespace zarvik {

// What the bot sees of the board at the start of the prisoner's turn: the kind of object on each
// cell (characters and floor), the prisoner, the hand and the door. Read through the same cell
// queries the game uses, never from the rules' private state.
struct BoardView {
    std::array<std::array<Objects, kBoardSize>, kBoardSize> character{};
    std::array<std::array<Objects, kBoardSize>, kBoardSize> floor{};
    Cell prisoner{};
    Cell monitor{-1, -1};
    bool doorOpen = false;
    int lifes = 0, stamina = 0;
    bool shield = false;
    int invisible = 0;
    struct HandCard {
        int slot;  // 0..3, or 5 for the selected card
        CardType type;
        CardSubject subject;
        int effectBound;
        int staminaNumber;
    };
    std::vector<HandCard> hand;
    bool handHasRoom = false;   // a card taken now would find a slot
    bool canDeselect = false;   // a free hand slot to send the selected card back to

    static BoardView Read();
    static bool Inside(Cell c) { return c.x >= 0 && c.y >= 0 && c.x < kBoardSize && c.y < kBoardSize; }
    Objects CharacterAt(Cell c) const { return Inside(c) ? character[c.x][c.y] : Objects::empty; }
    Objects FloorAt(Cell c) const { return Inside(c) ? floor[c.x][c.y] : Objects::wall; }
    bool IsWall(Cell c) const { return !Inside(c) || floor[c.x][c.y] == Objects::wall || floor[c.x][c.y] == Objects::tvWall; }
    static bool IsEnemy(Objects o) { return o >= Objects::batEnemy && o <= Objects::minesEnemy; }
    bool EnemyAt(Cell c) const { return IsEnemy(CharacterAt(c)); }
    bool AllyAt(Cell c) const { return CharacterAt(c) == Objects::allied; }
    int EnemyCount() const;
};

}  // namespace zarvik
