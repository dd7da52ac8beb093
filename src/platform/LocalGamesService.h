#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/GamesService.h"

namespace zarvik {

// The games service kept on this machine, so the game's achievements and leaderboard work
// offline: achievement progress (id -> per cent, never lowered) and the best score of each
// leaderboard, in `games_service.txt` in the data directory, replaced atomically after every
// change. A line that does not read costs only that line: the file as it was is kept aside as
// `games_service.txt.bad`, the service's own is written with every line that read, and the
// reasons are kept in `warnings` for the debug log; a file that does not read at all (a pipe,
// too large) goes aside whole and the service starts empty. A file that is there but cannot be read (no
// permission) is left as it is and the service lives in memory (`readError` says why). Without
// a directory it lives in memory.
// The local player is always there: sign-in only records itself, reports never wait for it.
//
// Answers come from Pump(), which the front end calls once per frame (as a real client hands
// out its callbacks on the main loop): a request made during a frame is answered at the next
// frame's Pump, never inside the call.
class LocalGamesService : public GamesService {
public:
    static constexpr const char* kFileName = "games_service.txt";
    explicit LocalGamesService(std::filesystem::path dataDir = {});

    void Initialise() override;
    void SignIn(Answer done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Answer done) override;
    void ReportProgress(const std::string& achievementId, double percent, Answer done) override;
    void ShowLeaderboard() override;
    void Pump() override;

    // Failure switches: `offline` fails every request made while it is on; `failNext` fails the
    // next request made and then goes off by itself.
    bool offline = false;
    bool failNext = false;
    // Flush the file to disk before it replaces the old one; off for scratch data directories.
    bool syncToDisk = true;

    // What the front end's leaderboard panel shows.
    const std::map<std::string, double>& achievements() const { return achievements_; }
    const std::map<std::string, int64_t>& bestScores() const { return bestScores_; }
    bool initialised() const { return initialised_; }
    bool signedIn() const { return signedIn_; }
    // How often the leaderboard view was asked for; Take... answers true once per request, for
    // the front end to open its panel.
    int leaderboardViewRequests() const { return viewRequests_; }
    bool TakeLeaderboardViewRequest();
    size_t pendingAnswers() const { return queue_.size(); }

    std::vector<std::string> warnings;  // what reading the file found
    // Told at once of each write that fails (the request then fails); without it, in `warnings`.
    std::function<void(const std::string&)> onWriteError;
    const std::filesystem::path& file() const { return file_; }
    // Why the file, which is there, could not be read; the service then keeps this run's only.
    const std::optional<std::string>& readError() const { return readError_; }

    // The file's text: `achievement <id> <percent>` and `score <id> <best>` lines, '#' comments.
    // Parse keeps every line that reads (the first of a repeated id) and returns why each other
    // line does not, in order.
    static std::vector<std::string> Parse(const std::string& text, std::map<std::string, double>& achievements,
                                          std::map<std::string, int64_t>& bestScores);
    static std::string Format(const std::map<std::string, double>& achievements,
                              const std::map<std::string, int64_t>& bestScores);
    static bool ValidId(const std::string& id);

private:
    enum class Kind { SignIn, Score, Progress };
    struct Request {
        Kind kind;
        std::string id;
        int64_t score = 0;
        double percent = 0;
        bool fail = false;  // decided when the request was made
        Answer done;
    };
    void Enqueue(Request r);
    bool Apply(const Request& r);  // false: the request fails and nothing changes
    bool Save(const std::map<std::string, double>& achievements, const std::map<std::string, int64_t>& bestScores);

    std::filesystem::path file_;
    std::optional<std::string> readError_;
    std::map<std::string, double> achievements_;
    std::map<std::string, int64_t> bestScores_;
    std::deque<Request> queue_;
    bool initialised_ = false;
    bool signedIn_ = false;
    int viewRequests_ = 0;
    int viewRequestsTaken_ = 0;
};

}  // namespace zarvik
