#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace zarvik {

// The platform's games service: the local player's sign-in, achievements with a progress in
// per cent, leaderboards that keep a score per player, and the service's own leaderboard view.
//
// Contract:
// - No request is answered inside the call. Each answer arrives later, on the frame loop's
//   thread, through the request's callback with a success flag (an empty callback is allowed:
//   the answer is then dropped). The game never waits for an answer.
// - Answers are handed out by Pump(), which the front end calls once per frame; an answer
//   comes from the first Pump() after its request, and in the order the requests were made.
// - A failed request changes nothing on the service's side; the game decides whether to try again.
// - Identifiers are the ones the service issued for this game: letters, digits, '_', '.', '-'.
class GamesService {
public:
    using Answer = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    // Makes the client ready with its default configuration; calling it again changes nothing.
    virtual void Initialise() = 0;
    // Signs the local user in.
    virtual void SignIn(Answer done) = 0;
    // Reports a score to one leaderboard.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Answer done) = 0;
    // Reports an achievement's progress, 0 to 100 per cent (100 unlocks it).
    virtual void ReportProgress(const std::string& achievementId, double percent, Answer done) = 0;
    // Asks for the service's leaderboard view to be shown.
    virtual void ShowLeaderboard() = 0;
    // Delivers the answers of the requests made before this call.
    virtual void Pump() = 0;
};

}  // namespace zarvik
