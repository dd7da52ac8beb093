#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/BotBrain.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace zarvik {

// Plays whole games through the touch input a player gives: each frame it may put one touch into
// the world's input (menu and panel buttons, hand slots, swipes on the board). It keeps the
// results of the games it finished.
class BotDriver {
public:
    BotDriver(World& world, uint64_t seed, int games);

    // Sets this frame's input; call once before every World::Step.
    void Frame();
    bool done() const { return stats_.games >= games_; }
    int gamesPlayed() const { return stats_.games; }
    nlohmann::ordered_json Summary(double wallSeconds, double frameSeconds) const;
    // The run stops here (a frame limit, a level reached): the game under way counts, as
    // "stopped", with its level, score and turn cycles so far.
    void Stop();

    // A game that has not ended after this many frames is given up and counted as a timeout.
    uint64_t maxFramesPerGame = 60ull * 60 * 30;
    // ...or, where it cannot be given up (a recorded run replays only touches), counted as
    // stopped where it stands: the program ends rather than wait for a game that never will.
    bool stuckStops = false;
    // The menu's button each game starts with: "start" (a game over's RETRY after the first), or
    // "daily": every game the day's, from the menu, its question (not ranked: play it?) answered yes.
    std::string startWith = "start";

private:
    struct Stats {
        int games = 0;
        std::map<int, int> levels;
        int64_t scoreSum = 0;
        int bestScore = INT32_MIN;
        int deathsLives = 0, deathsStamina = 0, deathsClosedIn = 0, finished = 0, timeouts = 0, stopped = 0;
        uint64_t frames = 0;
        uint64_t cycles = 0;
    };
    void TapButton(const char* name);
    void Tap(Vec2 worldPoint);
    void Swipe(Cell from, Cell to);
    void Push(TouchPhase phase, Vec2 worldPoint);
    void Wait(int frames);
    void PlayTurn();
    void Act(const BotPlan& plan, const BoardView& view);
    void EndGame(const std::string& cause);
    void Trace(const BoardView& view, const BotPlan& plan) const;

    World& world_;
    BotBrain brain_;
    int games_;
    std::deque<std::optional<Touch>> queue_;  // one entry per frame; none = no touch
    Stats stats_;
    bool gameRunning_ = false;
    bool recorded_ = false;
    uint64_t gameFrames_ = 0;
    uint64_t cyclesAtStart_ = 0;
    // The turn being played: its cycle, the plans tried in it that started nothing, and the plan
    // whose card was just tapped and whose gesture follows once the card has flown.
    uint64_t turnCycle_ = UINT64_MAX;
    std::vector<BotPlan> failed_;
    std::optional<BotPlan> tried_;
    std::optional<BotPlan> pending_;
    bool trace_ = false;  // ZARVIK_BOT_TRACE set: each turn's board and choice go to stderr
};

}  // namespace zarvik
