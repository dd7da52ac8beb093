#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The menu's DAILY button: a new game on the day's seed, so that everyone who plays on one date
// gets the same levels. The date is the run history's clock; the game's own random source is
// reseeded, and the run history records the day's seed for the game. Otherwise it starts as the
// start button does (the tutorial first, until it has been played).
//
// A game paused under the menu is never thrown away by it: the button takes no taps until that
// game is over. Over a saved run at launch it asks first whether that run may be lost. On a clock
// outside the years 1 to 9999 there is no day to tell, and it says so.
//
// With a games service on a server, the day's run is ranked: the server is asked for it (its
// run id and its own seed) and the run is played in a scene of its own on that seed, so its
// recording can be verified for the day's board. One ranked run a day: a second DAILY that day
// plays unranked on the day's public seed, and says so first; so does DAILY offline, or when the
// server refuses or does not answer in time.
class DailyStart : public Component, public Singleton<DailyStart> {
public:
    static constexpr const char* kNoDayNotice =
        "The clock is outside the years 1 to 9999: the day of the daily game cannot be told.";
    ComponentRef<Button> button;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The tap: false when nothing started (a game to go on with, or a question asked first).
    bool Begin();
    bool mayStart() const;

    // Seconds the server has to give the day's run before DAILY offers it unranked.
    static constexpr int kAskSeconds = 8;
    static constexpr const char* kPlayedToday = "TODAY'S RANKED RUN IS PLAYED: THIS ONE IS NOT RANKED. PLAY IT?";
    static constexpr const char* kOffline = "OFFLINE: TODAY'S RUN IS NOT RANKED. PLAY IT?";
    static constexpr const char* kNoAnswer = "THE GAMES SERVICE IS NOT ANSWERING: TODAY'S RUN IS NOT RANKED. PLAY IT?";
    bool asking() const { return asking_; }

private:
    void StartDaily();
    void AskRanked(const std::string& date);
    // Plays the day's run on `seed`: ranked for `board` and `run`, or, without them, unranked.
    void Play(uint64_t seed, const std::string& date, const std::string& board = "", const std::string& run = "");
    void OfferUnranked(const std::string& question, const std::string& date);

    bool asking_ = false;  // the server was asked for the day's run and has not answered
    std::string askedFor_;
    std::time_t Now() const;  // the run history's clock
};

}  // namespace zarvik
