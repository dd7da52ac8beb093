#pragma once
#include <cstdint>

#include "core/GameState.h"
#include "core/TurnTaker.h"

namespace zarvik {

// What the board, the cards, the hazards, the characters and the save ask of the game's flow;
// the game controller (flow/GameManager) is it: whether a game runs or waits, the level, who
// holds the turn (the turn scheduler's ACTIVECHARACTER), and the turn and level operations they
// start. A character never ends a turn through it: its own step says so (core/TurnTaker.h).
class GameFlow : public TurnScheduler {
public:
    int32_t level = 1;  // 0 in the tutorial
    bool GAMESTART = false;
    bool GAMEPAUSED = false;
    bool SHOWTUTORIAL = false;

    virtual void HoldPlayerTurn(int32_t num) = 0;
    virtual void PrepareTurnManager() = 0;
    virtual void GoNextLevel() = 0;
    virtual void StartGame() = 0;

protected:
    ~GameFlow() = default;
};

// The score of the game in progress, as the score keeper (flow/ScoreManager) holds it.
class ScoreKeeper {
public:
    int32_t score = 0;  // may go negative
    // Adds `points` plus the current level (negative awards too).
    virtual void AddScore(int32_t points) = 0;

protected:
    ~ScoreKeeper() = default;
};

// The current world's game controller and score keeper, or none.
inline GameFlow* Flow() {
    return State().outlets.flow.get();
}
// The game controller of `world`, or none (a copy of the board has none).
inline GameFlow* Flow(World& world) {
    return State(world).outlets.flow.get(world);
}
inline ScoreKeeper* Score() {
    return State().outlets.score.get();
}
inline ScoreKeeper* Score(World& world) {
    return State(world).outlets.score.get(world);
}

}  // namespace zarvik
