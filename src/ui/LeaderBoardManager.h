#pragma once
#include <cstdint>
#include <string>

#include "core/MedalCues.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "ui/GameServiceIds.h"

namespace zarvik {

class GamesService;

// The medal keeper: counts the prisoner's deeds over all games, mirrors every count in the
// preference store, and reports an achievement to the games service whenever a count is within
// the achievement's threshold (again on every later deed while it stays there). Also reports
// scores to the leaderboard and opens the service's leaderboard view from the menu button.
// Counting and storing never depend on the service: its answers are never waited for. The rules
// tell it their deeds and scores through MedalCues.
class LeaderBoardManager : public Component, public MedalCues {
public:
    // The counts of the deeds and the achievements reached are the world's: State(world()).medals.
    // The game's leaderboard.
    static constexpr const char* gameID = GameServiceIds::leaderboard_zarvik_leaderboard;

    ComponentRef<Button> showLeaderBoardBtn;  // the menu's records button

    void Awake() override;
    // Makes the games service ready, signs the local user in, binds the button, loads the medals.
    void Start() override;

    // Creates the missing keys with 0, loads every counter, sets the flags that hold and reports
    // the general achievement while all nine are set.
    static void InitMedals(World& world);
    static void InitMedals();  // the current world's
    // One deed of the medal `id` ("zarvik.killer", ...); an unknown id counts nothing.
    void UpdateMedal(const std::string& id) override;
    // Reports a score to the game's leaderboard, or to the leaderboard `levelScore`.
    void PostScore(int32_t score) override;
    void PostScore(int32_t score, const std::string& levelScore);
    static void ShowLeaderboard();

private:
    static void ReportAchievement(const std::string& medalId);
    static void ReportScore(int32_t score, const std::string& leaderboardID);
    static GamesService* Service(const World& world);
    static GamesService* Service();  // the current world's
};

}  // namespace zarvik
