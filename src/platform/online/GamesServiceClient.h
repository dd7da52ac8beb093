#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/GamesService.h"
#include "platform/LocalGamesService.h"
#include "platform/online/DeviceKey.h"
#include "platform/online/HttpTransport.h"
#include "platform/online/Outbox.h"
#include "platform/online/ServiceApi.h"

namespace zarvik {

class Services;

// The games service on a server, behind the same interface as the local one, so the rules do
// not change: it wraps the local service (the records panel keeps working offline, and every
// answer comes from it, through Pump, as the interface says) and sends what the server must
// hear through the outbox. A report is answered once it is safely in the outbox; the outbox is
// sent at launch, after each answer, and when the network returns (tried again with a growing
// pause while the server is down, slow or refusing: nothing of it ever waits in a frame).
//
// Sign-in is anonymous and by itself: the device's key (DeviceKey) signs the player in at
// launch, and again whenever the server asks. Scores stay local: the server ranks runs it has
// replayed itself, which reach it as recordings (SubmitRun). Medal progress goes as achievement
// reports, each once for each player. Beside the interface it answers the game's own screens:
// the boards, the day's ranked run, a run's verdict, the player's name, linking a device, and
// a verified run's recording to watch.
class GamesServiceClient : public GamesService {
public:
    struct Config {
        std::string url;                // the server's address ("https://...")
        std::filesystem::path dataDir;  // where the outbox and the device's key live; empty: in memory
        bool syncToDisk = true;
        // Seconds on a steady clock (tests turn it by hand); none: the machine's.
        std::function<double()> clock;
    };

    GamesServiceClient(LocalGamesService& local, std::unique_ptr<HttpTransport> transport, Config config,
                       Services& services);
    ~GamesServiceClient() override;
    GamesServiceClient(const GamesServiceClient&) = delete;
    GamesServiceClient& operator=(const GamesServiceClient&) = delete;

    void Initialise() override;
    void SignIn(Answer done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Answer done) override;
    void ReportProgress(const std::string& achievementId, double percent, Answer done) override;
    void ShowLeaderboard() override;
    void Pump() override;

    LocalGamesService& local() { return local_; }
    const Outbox& outbox() const { return outbox_; }
    const std::string& url() const { return config_.url; }

    // How the game stands with the server: never reached yet, signed in, or not reachable now
    // (the last try failed: the outbox waits, the screens show the local records).
    enum class Link { connecting, online, offline };
    Link link() const;
    const std::string& player() const { return session_ ? session_->player : outbox_.player(); }
    // The player's name as last chosen here or shown by the server; empty before either.
    const std::string& name() const { return outbox_.name(); }
    // The server's refusal of the last name chosen, if it refused it.
    const std::string& nameRefusal() const { return nameRefusal_; }

    // A board as the records panel shows it: its top rows, the rows around the player with his
    // rank, how many entries it has (when the server says) and the instant of its next reset.
    struct BoardView {
        enum class State { idle, loading, ready, offline };
        State state = State::idle;
        std::vector<ServiceApi::Row> top;
        std::vector<ServiceApi::Row> around;
        std::optional<int64_t> rank;
        std::optional<int64_t> total;
        std::string nextReset;
        double fetchedAt = -1e9;
        std::string error;
        uint64_t version = 0;  // counts its changes: a screen that showed this version shows it still
    };
    static constexpr int kTopRows = 10;
    static constexpr int kAroundRows = 1;  // on each side of the player
    // Asks for the board again unless it came moments ago; its view tells how it went.
    void LoadBoard(const std::string& board);
    const BoardView& board(const std::string& board) const;

    // The day's ranked run: its run id and the server's seed, or why there is none (offline, or
    // the server's reason).
    // `why` is "offline" when the server cannot be reached and "timeout" when it did not answer
    // within `seconds`, else the server's reason.
    using DailyAnswer = std::function<void(std::optional<ServiceApi::DailyRun> run, const std::string& why)>;
    void AskDailyRun(const std::string& date, DailyAnswer answer, int seconds = 20);
    // Whether the day's ranked run was begun here already, and the note that it was.
    bool RankedDayPlayed(const std::string& date) const { return outbox_.rankedDay() == date; }
    void RankedDayBegun(const std::string& date) { Keep(outbox_.SetRankedDay(date)); }

    // A finished run for its boards, its recordings (gzipped, file names under the outbox's
    // recordings/, in order) and what the game claims of it. Returns the outbox entries' request
    // ids, or why it could not be kept (a full outbox or disk: the player is told).
    struct RunClaim {
        // The boards it is for, each with its run id (a daily's; empty for the all-time board).
        std::vector<std::pair<std::string, std::string>> boards;
        std::vector<std::string> recordings;
        int64_t score = 0;
        int32_t level = 0;
        int64_t frames = 0;
    };
    struct Submitted {
        std::vector<std::string> requests;  // one a board, in the claim's order
        std::string error;
    };
    Submitted SubmitRun(const RunClaim& claim);
    // What became of a run sent through the outbox entry `request`: still to send, or the
    // server's verdict (pending, verified with its rank, rejected with its reason).
    struct RunNews {
        bool waiting = false;  // still in the outbox
        std::optional<Outbox::Verdict> verdict;
    };
    RunNews NewsOf(const std::string& request) const;
    // The newest final verdict the player has not been told yet (for the menu at the next launch).
    const Outbox::Verdict* Untold() const;
    void MarkTold(std::string run);
    // Removes the recordings nothing keeps: neither the outbox nor `kept`.
    void SweepRecordings(const std::set<std::string>& kept) { outbox_.SweepRecordings(kept); }
    std::filesystem::path RecordingPath(const std::string& name) const { return outbox_.RecordingPath(name); }

    // The player's name: checked as the server checks it, then sent through the outbox. Why it
    // cannot be a name, when it cannot.
    std::optional<std::string> SetName(const std::string& name);
    // A code to type on another device, so that it becomes this player's too.
    using CodeAnswer = std::function<void(std::optional<ServiceApi::LinkCode> code, const std::string& why)>;
    void AskLinkCode(CodeAnswer answer);
    // This device joins the player of `code`; `done` says whether it did and why not.
    using Done = std::function<void(bool ok, const std::string& why)>;
    void LinkWithCode(const std::string& code, Done done);
    // A verified run's recording, as its text.
    using RecordingAnswer = std::function<void(std::optional<std::string> text, const std::string& why)>;
    void FetchRecording(const std::string& run, RecordingAnswer answer);

    // The network is back (the browser says so): whatever waits is tried at once.
    void NetworkReturned();
    // The program is about to end: what waits in the outbox has up to `seconds` to go (the
    // network pumped, no game frame played), unless the server cannot be reached now.
    void Drain(double seconds);
    // Requests to the server still waiting for their answer.
    size_t inFlight() const { return pending_.size(); }

    static constexpr size_t kMaxRecordingDownload = 8u << 20;
    static constexpr double kMaxPause = 60;  // seconds between two tries at most

private:
    using Handler = std::function<void(const HttpResponse&)>;
    Answer Later(Answer done, bool kept = true);
    std::vector<std::function<void()>> ready_;  // answers due at the next Pump
    struct Pending {
        Handler handler;
    };
    void Send(const std::string& method, const std::string& path, const std::string& body, bool authorised,
              Handler handler, int timeoutSeconds = 20);
    void StartSignIn(const std::string& linkCode = "", Done done = {});
    void SignedIn(const ServiceApi::Session& s);
    void Flush();
    void Answers();  // hands each answer that came to its handler
    void SendEntry(const Outbox::Entry& e);
    void EntryAnswered(const std::string& id, const HttpResponse& r);
    void Failed(const HttpResponse& r, const std::string& what);
    void Succeeded();
    void PollVerdicts();
    void FetchBoard(const std::string& board);
    void QueueLocalAchievements();
    bool Queued(const std::string& achievement, double percent) const;  // waits in the outbox already
    void Keep(const std::optional<std::string>& writeError);
    double Now() const;
    void Log(const std::string& line) const;
    static bool Ok(const HttpResponse& r) { return r.status >= 200 && r.status < 300; }
    // A refusal that sending again will not change (a bad request), as against the server being
    // down, busy or asking who we are.
    static bool RefusedForGood(const HttpResponse& r);

    LocalGamesService& local_;
    std::unique_ptr<HttpTransport> transport_;
    Config config_;
    Services& services_;
    std::optional<std::string> keyOutOfReach_;  // why the device's key could not be read: no sign-in
    DeviceKey key_;
    Outbox outbox_;
    std::optional<ServiceApi::Session> session_;
    bool signingIn_ = false;
    bool everAnswered_ = false;  // the server has answered at least once since launch
    bool reachable_ = true;      // the last exchange got an answer
    int failures_ = 0;           // exchanges in a row without one
    double retryAt_ = 0;
    std::string sending_;          // the outbox entry on its way
    std::set<std::string> taken_;  // entries the server took whose removal the disk refused
    double pollAt_ = 0;
    bool polling_ = false;  // a verdict is being asked after
    size_t pollTurn_ = 0;
    std::string nameRefusal_;
    std::map<uint64_t, Pending> pending_;
    uint64_t nextRequest_ = 1;
    std::map<std::string, BoardView> boards_;
    std::set<std::string> boardsWanted_;              // asked for before the player was signed in
    std::vector<std::function<void()>> afterSignIn_;  // what waits for a session
};

}  // namespace zarvik
