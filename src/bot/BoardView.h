#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/BoardConstants.h"
#include "core/BoardKinds.h"
#include "core/CardKinds.h"
#include "core/Cell.h"
#include "savefile/SavedGameboard.h"

namespace zarvik {

// What the bot sees of the board at the start of the prisoner's turn: the kind of object on each
// cell (characters and floor), the lit bombs, the stunned characters (their stars show), the
// prisoner, the hand and the door. Read through the same cell queries the game uses, never from
// the rules' private state.
struct BoardView {
    template <typename T>
    using Grid = std::array<std::array<T, kBoardSize>, kBoardSize>;

    Grid<Objects> character{};  // prisoner, enemies and allies
    Grid<Objects> floor{};      // walls, the monitor, mines, traps, fog, cards, oil (hazards first)
    Grid<bool> bomb{};          // a bomb lies (or flies) here
    Grid<bool> stunned{};       // the character here skips its next turn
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
    std::string Map() const;  // the board as rows, top row first, in the test boards' legend

    static bool Inside(Cell c) { return OnBoard(c); }
    Objects CharacterAt(Cell c) const { return Inside(c) ? character[c.x][c.y] : Objects::empty; }
    Objects FloorAt(Cell c) const { return Inside(c) ? floor[c.x][c.y] : Objects::wall; }
    bool BombAt(Cell c) const { return Inside(c) && bomb[c.x][c.y]; }
    bool StunnedAt(Cell c) const { return Inside(c) && stunned[c.x][c.y]; }
    bool IsWall(Cell c) const { return !Inside(c) || floor[c.x][c.y] == Objects::wall || floor[c.x][c.y] == Objects::tvWall; }
    static bool IsEnemy(Objects o) { return Kind(o).enemy; }
    bool EnemyAt(Cell c) const { return IsEnemy(CharacterAt(c)); }
    bool AllyAt(Cell c) const { return CharacterAt(c) == Objects::allied; }
    // An enemy or an ally: what stops a walk one cell before it and a weapon on it.
    bool OtherCharacterAt(Cell c) const { return EnemyAt(c) || AllyAt(c); }
    bool CardAt(Cell c) const { return FloorAt(c) == Objects::weaponCard || FloorAt(c) == Objects::eyecard; }
    int EnemyCount() const;
    // The cell in front of the monitor, where cards drop and the door is taken; (-1, -1) without one.
    Cell MonitorFront() const { return monitor.x >= 0 ? Cell{monitor.x, monitor.y - 1} : Cell{-1, -1}; }
    const HandCard* Selected() const;
    int HandCount() const { return static_cast<int>(hand.size()); }
};

}  // namespace zarvik
