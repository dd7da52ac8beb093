#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// A new run asks to start in a scene loaded for it alone: the game's streams seeded with `seed`
// (none: a seed of the recorder's choosing), the main scene loaded anew, then `then` run in it
// (the marks a daily run carries: nothing that changes play) and `button` (an object's name)
// pressed there by a tap, so that the run's recording starts at a scene load as a replay does.
struct FreshStart {
    std::optional<uint64_t> seed;
    std::string button = "StartButtonL";
    std::function<void()> then;
    // The board the run is for, beyond the all-time one: a ranked daily's board and run id.
    std::string dailyBoard;
    std::string dailyRun;
};

// What a run recorded for the games service has become, for the screens that tell it.
struct RunReport {
    bool ranked = false;                // its recording went to the service
    std::string unranked;               // why not, in words for the player
    std::vector<std::string> requests;  // its outbox entries: the all-time board's, then the day's
    bool daily = false;                 // it went to the day's board too
};

// What the rules tell the recorder of runs, where runs are recorded for a games service
// (Services::runs; none: nothing listens and every run starts where it is).
class RunCues {
public:
    virtual ~RunCues() = default;
    // Before a new game starts: true when it will start in a fresh scene instead (the caller
    // then does nothing more); false when this scene is fit to record it from.
    virtual bool StartAfresh(const FreshStart& start) = 0;
    // A run began: new, or continued from the saved game; the tutorial's is never ranked.
    virtual void RunBegan(bool continued, bool tutorial) = 0;
    // The game is about to be saved with these bytes: told first, so that a kill in the middle of
    // the save leaves a run whose recording knows the save before and the one being made.
    virtual void GameSaving(const std::vector<uint8_t>& bytes) = 0;
    // The run ended (a game over, or the escape) with this score on this level.
    virtual void RunEnded(int32_t score, int32_t level) = 0;
    // The run ended last in this launch, if any.
    virtual const RunReport* lastRun() const = 0;
};

}  // namespace zarvik
