#pragma once
#include <optional>
#include <string>
#include <vector>

#include "bot/BoardView.h"
#include "platform/Random.h"

namespace zarvik {

// What the bot does on one turn: maybe tap a hand slot first (to select a card, or slot 5 to send
// the selected card back), then swipe from the prisoner to a target cell (or tap it, for a jump).
struct BotPlan {
    std::optional<int> tapSlot;
    bool tap = false;                       // a jump: tap the target instead of swiping to it
    Cell target{};
    CardSubject use = CardSubject::walk;    // the action the gesture makes
    int useBound = 0;                       // reach of the card it uses (tells equal cards apart)
    double value = -1e18;
    std::string why;

    // The same gesture with the same card: what the driver remembers of a plan that started nothing.
    bool SameMove(const BotPlan& o) const {
        return tap == o.tap && target == o.target && use == o.use && useBound == o.useBound;
    }
};

// Chooses the turn's action from what the board shows. Every action the hand allows is played
// out one turn ahead: where the prisoner ends, what he kills, stuns or gains, what it costs; the
// end is then scored for the hits the enemies will land in their coming turns, the room he keeps
// to move, and how near it brings him to the door, to cards, to the monitor and to his prey.
class BotBrain {
public:
    explicit BotBrain(uint64_t seed) : random_(seed) {}
    // The best plan; plans equal to one in `failed` (tried this turn, started nothing) are not offered.
    BotPlan Decide(const BoardView& v, const std::vector<BotPlan>& failed = {});

    // What one action leaves behind, as far as the brain can tell before the enemies move.
    struct Outcome {
        Cell at{};                          // where the prisoner ends
        int cellsWalked = 0;
        const BoardView::HandCard* card = nullptr;  // the card it spends, if any
        std::vector<Cell> removed;          // enemies killed or turned now
        Cell stunnedAt{-9, -9};             // an enemy stunned now
        double gain = 0;                    // kills, supplies and other direct rewards
        bool invisible = false;             // the camera hides him from this enemy turn on
        bool shield = false;                // a shield raised now
        bool passesMonitor = false;         // the walk crosses the cell in front of the monitor
        bool crossesFog = false;            // the walk crosses a fog trap, which strikes in passing
    };
    // Hits, holds and bombs the enemies will bring on the prisoner at `o.at` in their coming turn.
    double Danger(const BoardView& v, const Outcome& o) const;
    double Score(const BoardView& v, const Outcome& o) const;

private:
    struct Goal {
        Cell cell;
        double value;                       // worth of reaching it
        double perCell;                     // worth lost for each cell of the way
        bool consumed;                      // reaching it uses it up (a card, the monitor's drop)
        bool prey;                          // an enemy to strike: void once it is gone or he is unarmed
        BoardView::Grid<int> distance;      // walking distance of every cell to it
    };
    // Walking distance of every cell from `from` (walls and characters in the way), as if the
    // wall at `opened` were dug away.
    static BoardView::Grid<int> Distances(const BoardView& v, const std::vector<Cell>& from, Cell opened = {-9, -9});
    // The cells from which a strike of `reach` hits the enemy: its row and column, up to walls and characters.
    static std::vector<Cell> FiringCells(const BoardView& v, Cell enemy, int reach, Cell opened = {-9, -9});
    static int StrikeReach(const BoardView& v);  // the longest reach of a card that kills
    void PrepareGoals(const BoardView& v);
    void AddToolGoals(const BoardView& v);
    // Whether he can walk to one of `cells` (as if the wall at `opened` were gone).
    bool Reachable(const BoardView& v, const std::vector<Cell>& cells, Cell opened = {-9, -9}) const;
    // What he must get to: the open door's front, and the firing cells of each enemy.
    std::vector<std::vector<Cell>> SealedPlaces(const BoardView& v, Cell opened) const;
    // Digging this wall opens the way to one of them that he cannot reach now.
    bool OpensWay(const BoardView& v, Cell wall) const;
    double Prospects(const BoardView& v, const Outcome& o) const;
    double Room(const BoardView& v, const Outcome& o) const;
    double Pressure(const BoardView& v, const Outcome& o) const;
    double Costs(const BoardView& v, const Outcome& o) const;

    void ConsiderWalks(const BoardView& v);
    void ConsiderSupplies(const BoardView& v);
    void ConsiderWeapons(const BoardView& v);
    void ConsiderBombs(const BoardView& v);
    void ConsiderMines(const BoardView& v);
    void ConsiderJumps(const BoardView& v);
    void ConsiderShovel(const BoardView& v);
    void ConsiderPasses(const BoardView& v);

    // Scores the outcome and keeps the plan if it is the best so far.
    void Offer(const BoardView& v, const BoardView::HandCard* card, Cell target, bool tap, const Outcome& o, const char* why);
    // Where a walk of up to `reach` cells in `step` stops, and what it crosses; none when it cannot move.
    std::vector<Outcome> WalkOutcomes(const BoardView& v, Cell step, int reach) const;
    // The cells a weapon's aim covers in `step`: up to `reach`, before a wall, up to the first character.
    static std::vector<Cell> AimCells(const BoardView& v, Cell step, int reach, bool throughWalls = false);
    static std::optional<int> SlotToTap(const BoardView& v, const BoardView::HandCard* card);
    bool ArmedAfter(const BoardView& v, const Outcome& o) const;
    bool HasWayOutAfter(const BoardView& v, const Outcome& o, bool wallsOnly) const;

    Random random_;  // the bot's own tie-breaks: never the game's stream
    std::vector<Goal> goals_;
    BoardView::Grid<int> walkable_{};  // walking distance of every cell from the prisoner
    bool sealed_ = false;              // an enemy or the open door lies beyond his reach
    const std::vector<BotPlan>* failed_ = nullptr;
    BotPlan best_;
};

}  // namespace zarvik
