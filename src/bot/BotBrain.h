#pragma once
#include <optional>
#include <string>

#include "bot/BoardView.h"
#include "platform/Random.h"

namespace zarvik {

// What the bot does on one turn: maybe tap a hand slot first (to select a card, or slot 5 to send
// the selected card back), then swipe from the prisoner to a target cell (or tap it, for a jump).
struct BotPlan {
    std::optional<int> tapSlot;
    bool tap = false;  // a jump: tap the target instead of swiping to it
    Cell target{};
    double value = -1e18;
    std::string why;
};

// Chooses the turn's action from what the board shows: kill what a card in hand reaches, take
// cards, use supplies when they help, stay off the cells enemies will hit next, rest at the
// monitor, and leave through the door when it opens.
class BotBrain {
public:
    explicit BotBrain(uint64_t seed) : random_(seed) {}
    BotPlan Decide(const BoardView& v);

    // Cells an enemy can hit on its next turn, counted per cell.
    static std::array<std::array<int, kBoardSize>, kBoardSize> Threats(const BoardView& v, Cell ignoreEnemyAt = {-9, -9});

private:
    void ConsiderAttacks(const BoardView& v, BotPlan& best);
    void ConsiderWalks(const BoardView& v, BotPlan& best);
    void ConsiderEscape(const BoardView& v, BotPlan& best);
    double WalkValue(const BoardView& v, Cell end, int cells, const std::array<std::array<int, kBoardSize>, kBoardSize>& threat) const;
    // Where a walk toward `target` really stops: before a character or a wall, on a trap or a mine.
    static Cell WalkEnd(const BoardView& v, Cell from, Cell step, int cells, int& walked);
    std::optional<int> SelectFor(const BoardView& v, const BoardView::HandCard* card) const;
    Random random_;  // the bot's own tie-breaks: never the game's stream
};

}  // namespace zarvik
