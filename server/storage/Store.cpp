/*
 * Runs the server's SQL for players, sessions, boards, runs and rankings. Apart from Finish, which
 * works on its claim's lease, the public methods here lease a connection from the pool, and those
 * with several dependent writes wrap them in a Transaction that is undone unless committed. A run
 * goes from Submit, which stores it as pending, through TakePending to Finish, which writes the
 * verdict and passes a verified score to Enter. The ranking lives in two tables, entries and
 * score_counts, which must change in the same transaction, because RankOf and BoardSize add up the
 * counts instead of counting entries.
 */
#include "server/storage/Store.h"

#include <algorithm>

#include "server/storage/Schema.h"

namespace zarvik::server {

namespace {

// The tail of a SELECT up to its WHERE, so callers add their own condition on the alias e. EntryOf
// reads these columns by position: a change of order here needs the same change there.
constexpr const char* kEntryColumns =
    "e.player, p.name, e.run, e.score, e.level, e.turn_cycles, e.submitted FROM entries e "
    "JOIN players p ON p.id = e.player";

// Leaves rank at 0, as the row doesn't hold it; Entries and AroundPlayer fill it in afterwards.
Entry EntryOf(const DbRow& r) {
    Entry e;
    e.player = r.Text(0);
    e.name = r.Text(1);
    e.run = r.Text(2);
    e.score = r.Int(3);
    e.level = r.Int(4);
    e.turnCycles = r.Int(5);
    e.submitted = r.Int(6);
    return e;
}

// Runs a transaction again when a unique key was taken by another request meanwhile (two first
// sign-ins of one device, two first submissions of one run): the second pass finds the row.
template <typename F>
auto Retrying(F&& f) {
    // Conflicts on attempts 0, 1 and 2 start another pass and one on attempt 3 reaches the caller,
    // so f runs at most four times. Because f may run again, it has to take its lease and open its
    // transaction inside itself: unwinding then drops both before the next pass.
    for (int attempt = 0;; ++attempt) {
        try {
            return f();
        } catch (const DbConflict&) {
            if (attempt >= 3) throw;
        }
    }
}

}  // namespace

void Store::Migrate() {
    auto db = pool_.Acquire();
    Schema::Migrate(*db);
}

// Returns the stored secret, which is `fresh` only if no row was there before. Reading back after
// the insert is what makes servers that start together agree on one value.
std::string Store::DailySecret(const std::string& fresh) {
    auto db = pool_.Acquire();
    db->Exec("INSERT INTO settings (key, value) VALUES ('daily_secret', $1) ON CONFLICT (key) DO NOTHING", {fresh});
    return db->QueryOne("SELECT value FROM settings WHERE key = 'daily_secret'")->Text(0);
}

SignInResult Store::SignIn(const std::string& device, const std::string& secretHash,
                           const std::optional<std::string>& linkCodeHash, const std::string& newPlayer,
                           const std::string& defaultName, int64_t now) {
    // The secret is checked before anything else, for a link code too, so a known device can't be
    // moved without it. Each refusal returns before Commit and so leaves no change behind.
    return Retrying([&]() -> SignInResult {
        auto db = pool_.Acquire();
        Transaction tx(*db);
        auto known = db->QueryOne("SELECT player, secret_hash FROM devices WHERE id = $1", {device});
        // Hashes of 256-bit secrets, compared whole: equal text is the only match.
        if (known && known->Text(1) != secretHash) return {"", StoreRefusal{401, "this device's secret is wrong"}};
        auto banned = [&](const std::string& player) {
            auto row = db->QueryOne("SELECT banned FROM players WHERE id = $1", {player});
            return row && row->Int(0) != 0;
        };
        // Without a link code, a known device gets its own player and nothing is written, hence no
        // commit on that path. An unknown device gets a new player.
        if (!linkCodeHash) {
            if (known) {
                if (banned(known->Text(0))) return {"", StoreRefusal{403, "this player is banned"}};
                return {known->Text(0), std::nullopt};
            }
            // The player and its device are written in one transaction: if the device's insert
            // conflicts with another first sign-in, the new player is undone as well and no player
            // without a device remains.
            db->Exec("INSERT INTO players (id, name, created) VALUES ($1, $2, $3)", {newPlayer, defaultName, now});
            db->Exec("INSERT INTO devices (id, player, secret_hash, created) VALUES ($1, $2, $3, $4)",
                     {device, newPlayer, secretHash, now});
            tx.Commit();
            return {newPlayer, std::nullopt};
        }
        auto code =
            db->QueryOne("SELECT player FROM link_codes WHERE code_hash = $1 AND expires > $2", {*linkCodeHash, now});
        // Taken here, once: a second sign-in with the same code waits on this row and then finds
        // it gone. A refusal below rolls the code back for another try.
        if (!code || db->Exec("DELETE FROM link_codes WHERE code_hash = $1", {*linkCodeHash}) != 1)
            return {"", StoreRefusal{400, "the link code is wrong or has expired"}};
        const std::string target = code->Text(0);
        if (banned(target)) return {"", StoreRefusal{403, "this player is banned"}};
        // Moves a known device to the code's player. A device that already belongs to that player
        // skips both branches, and its sign-in just uses up the code.
        if (known && known->Text(0) != target) {
            // The count includes this device, so 1 means that the move would leave its old player
            // with none.
            auto left = db->QueryOne("SELECT COUNT(*) FROM devices WHERE player = $1", {known->Text(0)});
            if (left->Int(0) <= 1)
                return {"", StoreRefusal{409, "this device is its player's last one, and a player keeps at least one"}};
            db->Exec("UPDATE devices SET player = $1 WHERE id = $2", {target, device});
            // A session row stores its player, so the device's old sessions would go on answering
            // for the player it has left.
            db->Exec("DELETE FROM sessions WHERE device = $1", {device});
        } else if (!known) {
            db->Exec("INSERT INTO devices (id, player, secret_hash, created) VALUES ($1, $2, $3, $4)",
                     {device, target, secretHash, now});
        }
        tx.Commit();
        return {target, std::nullopt};
    });
}

// Makes room before inserting: the subquery picks the 15 live sessions that expire last
// (kSessionsKept - 1), and the player's others go. With 16 live ones, the one that expires first
// is deleted and the insert brings the count back to 16. The token hash in the order settles equal
// expiry times.
void Store::AddSession(const std::string& tokenHash, const std::string& player, const std::string& device, int64_t now,
                       int64_t expires) {
    auto db = pool_.Acquire();
    Transaction tx(*db);
    // Every sign-in makes a session: without this, one client signing in over and over would
    // fill the table.
    db->Exec(
        "DELETE FROM sessions WHERE player = $1 AND (expires <= $2 OR token_hash NOT IN (SELECT token_hash FROM "
        "sessions WHERE player = $1 AND expires > $2 ORDER BY expires DESC, token_hash LIMIT $3))",
        {player, now, kSessionsKept - 1});
    db->Exec("INSERT INTO sessions (token_hash, player, device, expires) VALUES ($1, $2, $3, $4)",
             {tokenHash, player, device, expires});
    tx.Commit();
}

// A session counts as expired from the very microsecond in `expires`, the same boundary AddSession
// uses when it deletes. The ban is reported, not filtered out, so a caller can tell a banned
// player from an unknown token.
std::optional<Store::SessionPlayer> Store::PlayerForToken(const std::string& tokenHash, int64_t now) {
    auto db = pool_.Acquire();
    auto row = db->QueryOne(
        "SELECT s.player, p.banned FROM sessions s JOIN players p ON p.id = s.player "
        "WHERE s.token_hash = $1 AND s.expires > $2",
        {tokenHash, now});
    if (!row) return std::nullopt;
    return SessionPlayer{row->Text(0), row->Int(1) != 0};
}

void Store::SetName(const std::string& player, const std::string& name) {
    auto db = pool_.Acquire();
    // An unknown player matches no row, and the caller isn't told.
    db->Exec("UPDATE players SET name = $1 WHERE id = $2", {name, player});
}

// The delete also sweeps the expired codes of all players, since its second condition names no
// player. Delete and insert share a transaction, so a failed insert leaves the player's previous
// code in place.
void Store::AddLinkCode(const std::string& codeHash, const std::string& player, int64_t now, int64_t expires) {
    auto db = pool_.Acquire();
    Transaction tx(*db);
    // One live code a player: a new one replaces the last.
    db->Exec("DELETE FROM link_codes WHERE player = $1 OR expires <= $2", {player, now});
    db->Exec("INSERT INTO link_codes (code_hash, player, expires) VALUES ($1, $2, $3)", {codeHash, player, expires});
    tx.Commit();
}

Board Store::EnsureBoard(const std::string& id, const std::string& rulesVersion, const std::optional<std::string>& seed,
                         int64_t now) {
    auto db = pool_.Acquire();
    // A board without a seed stores NULL, which comes back as an empty optional.
    DbValue s = seed ? DbValue(*seed) : DbValue();
    db->Exec(
        "INSERT INTO boards (id, rules_version, seed, created) VALUES ($1, $2, $3, $4) ON CONFLICT (id) DO NOTHING",
        {id, rulesVersion, s, now});
    // Read back because the insert does nothing for a board that exists: the caller must go on
    // with the returned rules version and seed, which can differ from the ones it passed.
    auto row = db->QueryOne("SELECT id, rules_version, seed FROM boards WHERE id = $1", {id});
    return {row->Text(0), row->Text(1), row->OptText(2)};
}

std::optional<Board> Store::FindBoard(const std::string& id) {
    auto db = pool_.Acquire();
    auto row = db->QueryOne("SELECT id, rules_version, seed FROM boards WHERE id = $1", {id});
    if (!row) return std::nullopt;
    return Board{row->Text(0), row->Text(1), row->OptText(2)};
}

// Changes the version only; existing verdicts and entries stay until ReverifyBoard. TakePending
// reads the version when it takes a run, so runs still waiting are handed out with the new one.
void Store::SetBoardRules(const std::string& id, const std::string& rulesVersion) {
    auto db = pool_.Acquire();
    db->Exec("UPDATE boards SET rules_version = $1 WHERE id = $2", {rulesVersion, id});
}

std::string Store::IssueDailyRun(const std::string& board, const std::string& player, const std::string& newRun,
                                 int64_t now) {
    // The run and its daily_runs row are written together. If either insert conflicts with a
    // simultaneous call, both are undone, and the next pass looks for the run that the other call
    // recorded.
    return Retrying([&] {
        auto db = pool_.Acquire();
        Transaction tx(*db);
        if (auto had = db->QueryOne("SELECT run FROM daily_runs WHERE board = $1 AND player = $2", {board, player}))
            return had->Text(0);
        db->Exec("INSERT INTO runs (id, player, board, status, issued) VALUES ($1, $2, $3, 'issued', $4)",
                 {newRun, player, board, now});
        db->Exec("INSERT INTO daily_runs (board, player, run) VALUES ($1, $2, $3)", {board, player, newRun});
        tx.Commit();
        return newRun;
    });
}

SubmitResult Store::Submit(const SubmitRequest& r) {
    return Retrying([&]() -> SubmitResult {
        auto db = pool_.Acquire();
        Transaction tx(*db);
        // The order matters, as both statements below number their parameters by it. The daily
        // update uses these as $1 to $6 and appends the run's id as $7; the insert puts three
        // values in front, which makes them $4 to $9.
        const DbParams claim{r.digest, r.recordings, r.score, r.level, r.frames, r.now};
        // Refuses from the eighth pending run on: with 7 waiting the new one is accepted as the
        // eighth, with 8 it gets the 429. Both paths ask this only after looking for a retry, so
        // resending a stored run is answered even when the player's queue is full.
        auto waiting = [&]() -> std::optional<StoreRefusal> {
            if (db->QueryOne("SELECT COUNT(*) FROM runs WHERE player = $1 AND status = 'pending'", {r.player})->Int(0) <
                kMaxPendingRuns)
                return std::nullopt;
            return StoreRefusal{429, "your earlier runs are still being verified: send this one in a moment"};
        };
        // A daily run must exist already, issued by IssueDailyRun. Another player's run gets the
        // same 404 as an unknown id, so the answer doesn't reveal that it exists.
        if (r.run) {
            auto row = db->QueryOne("SELECT player, board, status, digest FROM runs WHERE id = $1", {*r.run});
            if (!row || row->Text(0) != r.player) return {"", "", StoreRefusal{404, "no such run of yours"}};
            if (row->Text(1) != r.board) return {"", "", StoreRefusal{400, "the run is of the board " + row->Text(1)}};
            // Past 'issued' the run has its recordings. The same digest is a retry and gets the
            // current status, perhaps already a verdict; a different digest is a second try at the
            // day.
            if (row->Text(2) != "issued") {
                if (row->OptText(3) == r.digest) return {*r.run, row->Text(2), std::nullopt};
                return {"", "", StoreRefusal{409, "this day's run was submitted already: only the first one counts"}};
            }
            if (r.refuseNew) return {"", "", r.refuseNew};
            if (auto busy = waiting()) return {"", "", busy};
            DbParams p = claim;
            p.push_back(*r.run);
            // Another submission of the run may have come first meanwhile: then this one is a
            // retry or a second run, as the next pass finds.
            if (db->Exec("UPDATE runs SET status = 'pending', digest = $1, recordings = $2, claimed_score = $3, "
                         "claimed_level = $4, claimed_frames = $5, submitted = $6 WHERE id = $7 AND status = 'issued'",
                         p) != 1)
                throw DbConflict("the run " + *r.run + " was submitted meanwhile");
            tx.Commit();
            return {*r.run, "pending", std::nullopt};
        }
        // These runs have no id issued beforehand, so player, board and digest together recognise
        // a retry, which is answered with the id given the first time.
        if (auto had = db->QueryOne("SELECT id, status FROM runs WHERE player = $1 AND board = $2 AND digest = $3",
                                    {r.player, r.board, r.digest}))
            return {had->Text(0), had->Text(1), std::nullopt};
        if (r.refuseNew) return {"", "", r.refuseNew};
        if (auto busy = waiting()) return {"", "", busy};
        // `submitted` and `issued` both take $9, the time of this request, because such a run is
        // first known to the store when it is submitted.
        DbParams p{r.newRunId, r.player, r.board};
        p.insert(p.end(), claim.begin(), claim.end());
        db->Exec(
            "INSERT INTO runs (id, player, board, status, digest, recordings, claimed_score, claimed_level, "
            "claimed_frames, submitted, issued) VALUES ($1, $2, $3, 'pending', $4, $5, $6, $7, $8, $9, $9)",
            p);
        tx.Commit();
        return {r.newRunId, "pending", std::nullopt};
    });
}

std::optional<RunRecord> Store::FindRun(const std::string& id) {
    auto db = pool_.Acquire();
    auto row = db->QueryOne(
        "SELECT id, player, board, status, score, level, turn_cycles, frames, reason, hidden, verifications "
        "FROM runs WHERE id = $1",
        {id});
    if (!row) return std::nullopt;
    RunRecord r;
    r.id = row->Text(0);
    r.player = row->Text(1);
    r.board = row->Text(2);
    r.status = row->Text(3);
    // Optional because these columns are NULL without a verified result: Finish writes NULL for a
    // rejected run and ReverifyBoard clears them. The client's claimed values are kept in separate
    // columns and aren't returned here.
    r.score = row->OptInt(4);
    r.level = row->OptInt(5);
    r.turnCycles = row->OptInt(6);
    r.frames = row->OptInt(7);
    r.reason = row->OptText(8);
    r.hidden = row->Int(9) != 0;
    r.verifications = row->Int(10);
    return r;
}

// Unknown, unverified and hidden runs all give nothing. A run that ReverifyBoard has put back in
// the queue is therefore withheld until it is verified again.
std::optional<std::string> Store::Recordings(const std::string& run) {
    auto db = pool_.Acquire();
    auto row = db->QueryOne("SELECT recordings FROM runs WHERE id = $1 AND status = 'verified' AND hidden = 0", {run});
    if (!row) return std::nullopt;
    return row->Text(0);
}

// The rank is one more than the number of entries ahead. If score_counts holds one entry at 500
// and two at 400, an entry at 300 with one tied entry before it gets 1 + 3 + 1 = 5. The tie order
// must match the ORDER BY in Entries and AroundPlayer, or ranks and rows would disagree.
int64_t Store::RankOf(Database& db, const std::string& board, const EntryKey& key) {
    // Better scores: one row a distinct score. The same score: the entries ahead in the tie.
    auto above = db.QueryOne("SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1 AND score > $2",
                             {board, -key.negScore});
    auto tied = db.QueryOne(
        "SELECT COUNT(*) FROM entries WHERE board = $1 AND neg_score = $2 AND "
        "(turn_cycles, submitted, player) < ($3, $4, $5)",
        {board, key.negScore, key.turnCycles, key.submitted, key.player});
    return 1 + above->Int(0) + tied->Int(0);
}

std::vector<Entry> Store::Entries(const std::string& board, size_t limit, const std::optional<EntryKey>& after) {
    auto db = pool_.Acquire();
    DbRows rows;
    // Scores are sorted by their negative so that all four columns ascend and one row comparison
    // can express "after this entry". The text ends in a bare `$`; each branch appends the number
    // of its limit parameter, 6 or 2.
    const std::string order = " ORDER BY e.neg_score, e.turn_cycles, e.submitted, e.player LIMIT $";
    if (after)
        rows = db->Query(
            std::string("SELECT ") + kEntryColumns +
                " WHERE e.board = $1 AND (e.neg_score, e.turn_cycles, e.submitted, e.player) > "
                "($2, $3, $4, $5)" +
                order + "6",
            {board, after->negScore, after->turnCycles, after->submitted, after->player, static_cast<int64_t>(limit)});
    else
        rows = db->Query(std::string("SELECT ") + kEntryColumns + " WHERE e.board = $1" + order + "2",
                         {board, static_cast<int64_t>(limit)});
    std::vector<Entry> out;
    for (const auto& r : rows) out.push_back(EntryOf(r));
    // Only the first row's rank is queried. The rows follow each other in board order, so the rest
    // count up from it: a page starting at rank 21 goes on with 22 and 23.
    if (!out.empty()) {
        int64_t rank = RankOf(*db, board, KeyOf(out.front()));
        for (auto& e : out) e.rank = rank++;
    }
    return out;
}

// Returns the player's rank and fills `out` in board order, the player's own row included. `out`
// is cleared even when the player has no entry, so old rows never remain in it.
std::optional<int64_t> Store::AroundPlayer(const std::string& board, const std::string& player, size_t n,
                                           std::vector<Entry>& out) {
    auto db = pool_.Acquire();
    auto mine =
        db->QueryOne(std::string("SELECT ") + kEntryColumns + " WHERE e.board = $1 AND e.player = $2", {board, player});
    out.clear();
    if (!mine) return std::nullopt;
    Entry me = EntryOf(*mine);
    EntryKey k = KeyOf(me);
    me.rank = RankOf(*db, board, k);
    const DbParams p{board, k.negScore, k.turnCycles, k.submitted, k.player, static_cast<int64_t>(n)};
    // Sorted backwards so that the limit keeps the n entries nearest the player; in ascending
    // order it would keep the top of the board instead.
    auto before = db->Query(std::string("SELECT ") + kEntryColumns +
                                " WHERE e.board = $1 AND (e.neg_score, e.turn_cycles, e.submitted, e.player) < "
                                "($2, $3, $4, $5) ORDER BY e.neg_score DESC, e.turn_cycles DESC, e.submitted DESC, "
                                "e.player DESC LIMIT $6",
                            p);
    auto after = db->Query(std::string("SELECT ") + kEntryColumns +
                               " WHERE e.board = $1 AND (e.neg_score, e.turn_cycles, e.submitted, e.player) > "
                               "($2, $3, $4, $5) ORDER BY e.neg_score, e.turn_cycles, e.submitted, e.player LIMIT $6",
                           p);
    // Uses the number of rows found, not n, as there may be fewer ahead. At rank 10 with three
    // rows the list starts at 7; at rank 2 only one row is found and it starts at 1. Walking the
    // rows in reverse restores board order.
    int64_t rank = me.rank - static_cast<int64_t>(before.size());
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        out.push_back(EntryOf(*it));
        out.back().rank = rank++;
    }
    out.push_back(me);
    rank = me.rank + 1;
    for (const auto& r : after) {
        out.push_back(EntryOf(r));
        out.back().rank = rank++;
    }
    return me.rank;
}

// The join also requires the entry to name this run, so a run that was beaten by the player's
// better one, is still pending or belongs to another board gives nothing.
std::optional<int64_t> Store::RankOfRun(const std::string& board, const std::string& run) {
    auto db = pool_.Acquire();
    auto row = db->QueryOne(
        "SELECT e.neg_score, e.turn_cycles, e.submitted, e.player FROM runs r JOIN entries e ON e.board = r.board "
        "AND e.player = r.player AND e.run = r.id WHERE r.id = $2 AND r.board = $1",
        {board, run});
    if (!row) return std::nullopt;
    return RankOf(*db, board, {row->Int(0), row->Int(1), row->Int(2), row->Text(3)});
}

int64_t Store::BoardSize(const std::string& board) {
    auto db = pool_.Acquire();
    // The sum over no rows is NULL, which COALESCE turns into 0 for an empty board. An aggregate
    // without GROUP BY yields one row even then, so the result can be dereferenced directly.
    return db->QueryOne("SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE board = $1", {board})->Int(0);
}

bool Store::RaiseAchievement(const std::string& player, const std::string& id, int64_t hundredths) {
    auto db = pool_.Acquire();
    Transaction tx(*db);
    // The limit applies only to an id the player doesn't have yet: with 100 stored, those can
    // still be raised but a 101st is refused.
    if (!db->QueryOne("SELECT 1 FROM achievements WHERE player = $1 AND id = $2", {player, id}) &&
        db->QueryOne("SELECT COUNT(*) FROM achievements WHERE player = $1", {player})->Int(0) >= kMaxAchievements)
        return false;
    // `excluded` is the row that was to be inserted. With 5000 stored, 3000 changes nothing and
    // 7000 replaces it; both return true, because the result only says whether the id was
    // accepted.
    db->Exec(
        "INSERT INTO achievements (player, id, hundredths) VALUES ($1, $2, $3) ON CONFLICT (player, id) "
        "DO UPDATE SET hundredths = excluded.hundredths WHERE achievements.hundredths < excluded.hundredths",
        {player, id, hundredths});
    tx.Commit();
    return true;
}

std::vector<std::pair<std::string, int64_t>> Store::Achievements(const std::string& player) {
    auto db = pool_.Acquire();
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& r : db->Query("SELECT id, hundredths FROM achievements WHERE player = $1 ORDER BY id", {player}))
        out.emplace_back(r.Text(0), r.Int(1));
    return out;
}

// Keeps one entry a player on a board, the best, and its score's count with it. Must run inside
// the caller's transaction: the lock taken below lasts only as long as that, and entry and count
// have to be committed together.
void Store::Enter(Database& db, const std::string& board, const std::string& player, const std::string& run,
                  int64_t score, int64_t level, int64_t turnCycles, int64_t submitted) {
    for (;;) {
        // Lock the player's entry (PostgreSQL: the row; SQLite: the writer holds the file) so
        // two verdicts of one player never both count.
        if (db.Exec("UPDATE entries SET score = score WHERE board = $1 AND player = $2", {board, player}) == 0) {
            if (db.Exec("INSERT INTO entries (board, player, run, score, neg_score, level, turn_cycles, submitted) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (board, player) DO NOTHING",
                        {board, player, run, score, -score, level, turnCycles, submitted}) == 0)
                continue;  // another verdict made it meanwhile: compare with that one
            break;
        }
        // Read after the lock, so the score compared here and taken out of the counts below is
        // still the stored one when the entry is overwritten.
        auto old =
            db.QueryOne("SELECT score, submitted FROM entries WHERE board = $1 AND player = $2", {board, player});
        int64_t oldScore = old->Int(0), oldSubmitted = old->Int(1);
        // Only a higher score replaces; an equal one only when it was submitted earlier (a board
        // verified again meets its runs in any order).
        if (score < oldScore || (score == oldScore && submitted >= oldSubmitted)) return;
        db.Exec(
            "UPDATE entries SET run = $3, score = $4, neg_score = $5, level = $6, turn_cycles = $7, submitted = $8 "
            "WHERE board = $1 AND player = $2",
            {board, player, run, score, -score, level, turnCycles, submitted});
        // The replaced score loses one entry, and its row goes when none is left. Going from 300
        // to 500 as the only holder of 300 removes the 300 row, and the statement after the loop
        // adds one to 500.
        db.Exec("UPDATE score_counts SET n = n - 1 WHERE board = $1 AND score = $2", {board, oldScore});
        db.Exec("DELETE FROM score_counts WHERE board = $1 AND score = $2 AND n <= 0", {board, oldScore});
        break;
    }
    // Reached for a new entry and for a replaced one alike; a run that didn't beat the old entry
    // has returned before this, so it is never counted.
    db.Exec(
        "INSERT INTO score_counts (board, score, n) VALUES ($1, $2, 1) ON CONFLICT (board, score) "
        "DO UPDATE SET n = score_counts.n + 1",
        {board, score});
}

// The score is read before the delete because it tells which count to lower. A player without an
// entry is left as is. The caller supplies the transaction.
void Store::RemoveEntry(Database& db, const std::string& board, const std::string& player) {
    auto old = db.QueryOne("SELECT score FROM entries WHERE board = $1 AND player = $2", {board, player});
    if (!old) return;
    db.Exec("DELETE FROM entries WHERE board = $1 AND player = $2", {board, player});
    db.Exec("UPDATE score_counts SET n = n - 1 WHERE board = $1 AND score = $2", {board, old->Int(0)});
    db.Exec("DELETE FROM score_counts WHERE board = $1 AND score = $2 AND n <= 0", {board, old->Int(0)});
}

// Fills the place that RemoveEntry emptied. The order follows Enter's rule, highest score first
// and then the earliest submission, so it picks the run Enter would have kept. Without an eligible
// run the player simply has no entry.
void Store::EnterBestOf(Database& db, const std::string& board, const std::string& player) {
    auto best = db.QueryOne(
        "SELECT r.id, r.score, r.level, r.turn_cycles, r.submitted FROM runs r JOIN players p ON p.id = r.player "
        "WHERE r.board = $1 AND r.player = $2 AND r.status = 'verified' AND r.hidden = 0 AND p.banned = 0 "
        "ORDER BY r.score DESC, r.submitted, r.id LIMIT 1",
        {board, player});
    if (best) Enter(db, board, player, best->Text(0), best->Int(1), best->Int(2), best->Int(3), best->Int(4));
}

// Members are destroyed in reverse order of declaration, so tx_ ends before lease_ gives up the
// connection it runs on. A claim dropped before Finish thus undoes its transaction, and the run,
// whose status was never changed, is still pending.
Store::Claim::~Claim() = default;

std::unique_ptr<Store::Claim> Store::TakePending(const std::vector<std::string>& skip) {
    auto db = pool_.Acquire();
    const bool locking = db->engine() == DbEngine::postgresql;
    // On SQLite there is no transaction here, so a long verification doesn't hold one open; Finish
    // opens its own.
    auto tx = locking ? std::make_unique<Transaction>(*db) : nullptr;
    std::string sql =
        "SELECT r.id, r.player, r.board, b.rules_version, b.seed, r.recordings, r.claimed_score, r.claimed_level, "
        "r.claimed_frames FROM runs r JOIN boards b ON b.id = r.board WHERE r.status = 'pending' "
        "ORDER BY r.submitted, r.id LIMIT $1";
    // Another verifier's runs are locked (this process's others too); this one skips them
    // rather than waiting, and locks the one row it takes. SQLite reads past its own taken runs.
    if (locking) sql += " FOR UPDATE OF r SKIP LOCKED";
    // Of skip.size() + 1 rows at most skip.size() can be skipped, so the oldest free run is among
    // them if there is one: with two runs taken, three rows are enough.
    auto rows = db->Query(sql, {static_cast<int64_t>(locking ? 1 : skip.size() + 1)});
    for (const auto& row : rows) {
        if (std::find(skip.begin(), skip.end(), row.Text(0)) != skip.end()) continue;
        PendingRun p{row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.OptText(4),
                     row.Text(5), row.Int(6),  row.Int(7),  row.Int(8)};
        // The claim takes over the lease and then the transaction, so the row's lock outlives this
        // call. If nothing is found, tx, declared after db, ends before the lease does.
        auto claim = std::make_unique<Claim>(std::move(db), std::move(p));
        claim->tx_ = std::move(tx);
        return claim;
    }
    return nullptr;
}

bool Store::Finish(Claim& claim, const VerificationResult& v) {
    Database& db = *claim.lease_;
    // On SQLite the write starts here; on PostgreSQL it goes on in the claim's transaction.
    std::unique_ptr<Transaction> own;
    if (!claim.tx_) own = std::make_unique<Transaction>(db);
    const PendingRun& run = claim.run_;
    // Built in the order of the update's parameters: id and status, then score, level, turn cycles
    // and frames as $3 to $6, and the reason as $7. A verified run stores a NULL reason, which
    // clears an earlier one.
    DbParams p{run.id, std::string(v.verified ? "verified" : "rejected")};
    if (v.verified) {
        for (int64_t n : {v.score, v.level, v.turnCycles, v.frames}) p.emplace_back(n);
        p.emplace_back(std::monostate{});
    } else {
        p.resize(6);  // no score, level, turn cycles or frames count for a rejected run
        p.emplace_back(v.reason);
    }
    // The status condition lets a pending run take one verdict. If it is no longer pending,
    // nothing changes, the entry is left alone and the result is false.
    int64_t changed = db.Exec(
        "UPDATE runs SET status = $2, score = $3, level = $4, turn_cycles = $5, frames = $6, reason = $7, "
        "verifications = verifications + 1 WHERE id = $1 AND status = 'pending'",
        p);
    if (changed == 1 && v.verified) {
        // The board's row is held to the end, as a re-verification of the board holds it from its
        // start, and so is the player's, as a ban holds it: either waits for this verdict and then
        // sees its entry whole, or this verdict waits for it.
        db.Exec("UPDATE boards SET rules_version = rules_version WHERE id = $1", {run.board});
        db.Exec("UPDATE players SET banned = banned WHERE id = $1", {run.player});
        // Read after both rows are held, so a ban committed in the meantime is seen. A hidden run
        // or a banned player's run keeps its verdict but gets no entry. `submitted` comes from the
        // row because the claim doesn't carry it.
        auto row = db.QueryOne(
            "SELECT r.submitted, r.hidden, p.banned FROM runs r JOIN players p ON p.id = r.player WHERE r.id = $1",
            {run.id});
        if (row->Int(1) == 0 && row->Int(2) == 0)
            Enter(db, run.board, run.player, run.id, v.score, v.level, v.turnCycles, row->Int(0));
    }
    if (own)
        own->Commit();
    else
        claim.tx_->Commit();
    claim.tx_.reset();
    return changed == 1;
}

int64_t Store::PendingCount() {
    auto db = pool_.Acquire();
    // Includes the runs being verified at the moment, since taking one leaves its status at
    // pending until Finish.
    return db->QueryOne("SELECT COUNT(*) FROM runs WHERE status = 'pending'")->Int(0);
}

bool Store::HideRun(const std::string& run) {
    auto db = pool_.Acquire();
    Transaction tx(*db);
    auto row = db->QueryOne("SELECT board, player FROM runs WHERE id = $1", {run});
    if (!row) return false;
    // Must come before EnterBestOf, which passes over hidden runs; otherwise it would pick this
    // very run again. A run that doesn't hold its player's entry is hidden without touching the
    // board.
    db->Exec("UPDATE runs SET hidden = 1 WHERE id = $1", {run});
    if (db->QueryOne("SELECT 1 FROM entries WHERE board = $1 AND player = $2 AND run = $3",
                     {row->Text(0), row->Text(1), run})) {
        RemoveEntry(*db, row->Text(0), row->Text(1));
        EnterBestOf(*db, row->Text(0), row->Text(1));
    }
    tx.Commit();
    return true;
}

bool Store::BanPlayer(const std::string& player) {
    auto db = pool_.Acquire();
    Transaction tx(*db);
    // Comes first because it also takes the player's row, on which Finish waits before it enters a
    // score. No row changed means that there is no such player.
    if (db->Exec("UPDATE players SET banned = 1 WHERE id = $1", {player}) == 0) return false;
    // No EnterBestOf follows, unlike in HideRun, as a banned player has no eligible run. The runs
    // themselves stay stored.
    for (const auto& r : db->Query("SELECT board FROM entries WHERE player = $1", {player}))
        RemoveEntry(*db, r.Text(0), player);
    db->Exec("DELETE FROM sessions WHERE player = $1", {player});
    tx.Commit();
    return true;
}

int64_t Store::ReverifyBoard(const std::string& board) {
    auto db = pool_.Acquire();
    Transaction tx(*db);
    // The board's row first: a verdict being written for the board ends before its entries go.
    db->Exec("UPDATE boards SET rules_version = rules_version WHERE id = $1", {board});
    // Runs that are only issued have nothing to verify, and pending ones are queued already.
    // Recordings, claimed values, `submitted` and `hidden` are kept, so the queue keeps its order
    // and hidden runs stay off the board.
    int64_t n = db->Exec(
        "UPDATE runs SET status = 'pending', score = NULL, level = NULL, turn_cycles = NULL, frames = NULL, "
        "reason = NULL WHERE board = $1 AND status IN ('verified', 'rejected')",
        {board});
    // Both tables are emptied together so that ranks and board size agree. The board then fills
    // again run by run as Finish writes the new verdicts.
    db->Exec("DELETE FROM entries WHERE board = $1", {board});
    db->Exec("DELETE FROM score_counts WHERE board = $1", {board});
    tx.Commit();
    return n;
}

}  // namespace zarvik::server
