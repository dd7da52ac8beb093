#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/DatabasePool.h"

namespace zarvik::server {

// What a request of the store can fail with, in words a player can read.
struct StoreRefusal {
    int status = 400;  // the HTTP status it answers with
    std::string reason;
};

struct SignInResult {
    std::string player;
    std::optional<StoreRefusal> refused;
};

struct Board {
    std::string id;
    std::string rulesVersion;
    std::optional<std::string> seed;  // a daily board's, as decimal text
};

// A run as the store keeps it.
struct RunRecord {
    std::string id, player, board, status;  // status: issued, pending, verified, rejected
    std::optional<int64_t> score, level, turnCycles, frames;
    std::optional<std::string> reason;
    bool hidden = false;
    int64_t verifications = 0;
};

struct SubmitRequest {
    std::string player, board;
    std::optional<std::string> run;  // a daily run's id, issued before it was played
    std::string newRunId;            // the id a best-board run gets
    std::string digest;              // of the decoded recordings: a retry of the same run is the same run
    std::string recordings;          // what is served back: the recordings as they came (JSON array of base64)
    int64_t score = 0, level = 0, frames = 0;
    int64_t now = 0;  // microseconds since the epoch
    // The board takes no new run now (its day closed, other rules): only a retry of one already
    // submitted is answered, anything else gets this.
    std::optional<StoreRefusal> refuseNew;
};

struct SubmitResult {
    std::string run, status;
    std::optional<StoreRefusal> refused;
};

// A board's row as a page shows it.
struct Entry {
    int64_t rank = 0;
    std::string player, name, run;
    int64_t score = 0, level = 0, turnCycles = 0, submitted = 0;
};

// Where a page goes on from: the last entry's place in the board's order.
struct EntryKey {
    int64_t negScore = 0, turnCycles = 0, submitted = 0;
    std::string player;
};

// A pending run taken for verification. On PostgreSQL it holds its row locked in an open
// transaction until Finish, so another verifier skips it, and a verifier killed mid-way frees it
// still pending; on SQLite one process verifies, and its own set of taken runs does that.
struct PendingRun {
    std::string id, player, board, rulesVersion;
    std::optional<std::string> seed;
    std::string recordings;  // JSON array of base64
    int64_t score = 0, level = 0, frames = 0;
};

struct VerificationResult {
    bool verified = false;
    int64_t score = 0, level = 0, turnCycles = 0, frames = 0;
    std::string reason;  // kept, for the player
    std::string detail;  // only logged
};

// Every question the server asks of its database, one transaction each; the same statements on
// both engines.
class Store {
public:
    explicit Store(DatabasePool& pool) : pool_(pool) {}
    DatabasePool& pool() { return pool_; }

    // The schema, brought up to date.
    void Migrate();

    // The deployment's secret behind the daily seeds: made at random by the first server that
    // needs it and read by every other.
    std::string DailySecret(const std::string& fresh);

    // Players, devices and sessions. Hashes only: the store never sees a secret or a token.
    SignInResult SignIn(const std::string& device, const std::string& secretHash,
                        const std::optional<std::string>& linkCodeHash, const std::string& newPlayer,
                        const std::string& defaultName, int64_t now);
    // A new session; the player's expired ones go, and past kSessionsKept live ones the oldest.
    void AddSession(const std::string& tokenHash, const std::string& player, const std::string& device, int64_t now,
                    int64_t expires);
    static constexpr int64_t kSessionsKept = 16;
    struct SessionPlayer {
        std::string player;
        bool banned = false;
    };
    std::optional<SessionPlayer> PlayerForToken(const std::string& tokenHash, int64_t now);
    void SetName(const std::string& player, const std::string& name);
    void AddLinkCode(const std::string& codeHash, const std::string& player, int64_t now, int64_t expires);

    // Boards: a daily board is made by its first run and keeps the rules version and seed it
    // started with.
    Board EnsureBoard(const std::string& id, const std::string& rulesVersion, const std::optional<std::string>& seed,
                      int64_t now);
    std::optional<Board> FindBoard(const std::string& id);
    void SetBoardRules(const std::string& id, const std::string& rulesVersion);

    // A player's one ranked run of a day: the first call makes it, every later one answers it.
    std::string IssueDailyRun(const std::string& board, const std::string& player, const std::string& newRun,
                              int64_t now);
    // A finished run, pending verification; the same recordings again answer the run as it
    // stands. A new run is refused (429) while kMaxPendingRuns of the player's wait for their
    // verdict, so one player's flood cannot hold every verifier while the others' runs wait.
    SubmitResult Submit(const SubmitRequest& r);
    static constexpr int64_t kMaxPendingRuns = 8;
    std::optional<RunRecord> FindRun(const std::string& id);
    std::optional<std::string> Recordings(const std::string& run);

    // The board in its order, from after `after` (the start when absent).
    std::vector<Entry> Entries(const std::string& board, size_t limit, const std::optional<EntryKey>& after);
    // The player's entry with his rank and up to `n` on each side.
    std::optional<int64_t> AroundPlayer(const std::string& board, const std::string& player, size_t n,
                                        std::vector<Entry>& out);
    // The rank of a run that holds its player's entry.
    std::optional<int64_t> RankOfRun(const std::string& board, const std::string& run);
    // How many entries the board has (its counts by score, added up).
    int64_t BoardSize(const std::string& board);
    static EntryKey KeyOf(const Entry& e) { return {-e.score, e.turnCycles, e.submitted, e.player}; }

    // Progress in hundredths of a per cent; never lowered. False, and nothing kept, for a new id
    // past kMaxAchievements of the player's (the game has a dozen; the ids are the client's).
    bool RaiseAchievement(const std::string& player, const std::string& id, int64_t hundredths);
    static constexpr int64_t kMaxAchievements = 100;
    std::vector<std::pair<std::string, int64_t>> Achievements(const std::string& player);

    // The queue of verifications.
    class Claim;
    // The oldest pending run nobody else has taken, or nothing. `skip` lists the runs this
    // process has taken already (SQLite).
    std::unique_ptr<Claim> TakePending(const std::vector<std::string>& skip);
    // Writes the verdict and, for a verified run, its player's entry; once only per pending run.
    bool Finish(Claim& claim, const VerificationResult& result);
    int64_t PendingCount();

    // Moderation.
    bool HideRun(const std::string& run);
    bool BanPlayer(const std::string& player);
    int64_t ReverifyBoard(const std::string& board);

private:
    void Enter(Database& db, const std::string& board, const std::string& player, const std::string& run, int64_t score,
               int64_t level, int64_t turnCycles, int64_t submitted);
    void RemoveEntry(Database& db, const std::string& board, const std::string& player);
    void EnterBestOf(Database& db, const std::string& board, const std::string& player);
    int64_t RankOf(Database& db, const std::string& board, const EntryKey& key);

    DatabasePool& pool_;
};

class Store::Claim {
public:
    Claim(DatabasePool::Lease lease, PendingRun run) : lease_(std::move(lease)), run_(std::move(run)) {}
    ~Claim();
    const PendingRun& run() const { return run_; }

private:
    friend class Store;
    DatabasePool::Lease lease_;
    std::unique_ptr<Transaction> tx_;  // PostgreSQL: the row's lock
    PendingRun run_;
};

}  // namespace zarvik::server
