#include "server/storage/Schema.h"

#include <string>
#include <vector>

namespace zarvik::server {

namespace {

// One entry a version. The text is the same on both engines (types both accept).
// `entries` keeps each player's counting run of a board; `neg_score` is the score negated, so
// the board's order (higher score, fewer turn cycles, earlier submission, player id) is one
// ascending key that a keyset page reads straight off the index. `score_counts` holds how many
// entries of a board have each score, so a rank sums one row per distinct better score.
const std::vector<std::string> kMigrations = {
    R"sql(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE players (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, banned INTEGER NOT NULL DEFAULT 0, created BIGINT NOT NULL);
CREATE TABLE devices (
  id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id), secret_hash TEXT NOT NULL,
  created BIGINT NOT NULL);
CREATE INDEX devices_player ON devices(player);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id), device TEXT NOT NULL,
  expires BIGINT NOT NULL);
CREATE INDEX sessions_player ON sessions(player);
CREATE TABLE link_codes (
  code_hash TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id), expires BIGINT NOT NULL);
CREATE TABLE boards (id TEXT PRIMARY KEY, rules_version TEXT NOT NULL, seed TEXT, created BIGINT NOT NULL);
CREATE TABLE runs (
  id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id), board TEXT NOT NULL REFERENCES boards(id),
  status TEXT NOT NULL, digest TEXT, recordings TEXT,
  claimed_score BIGINT, claimed_level BIGINT, claimed_frames BIGINT,
  score BIGINT, level BIGINT, turn_cycles BIGINT, frames BIGINT, reason TEXT,
  issued BIGINT NOT NULL, submitted BIGINT, hidden INTEGER NOT NULL DEFAULT 0,
  verifications INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX runs_digest ON runs(player, board, digest);
CREATE INDEX runs_pending ON runs(status, submitted);
CREATE INDEX runs_board ON runs(board, player);
CREATE TABLE daily_runs (
  board TEXT NOT NULL, player TEXT NOT NULL, run TEXT NOT NULL, PRIMARY KEY (board, player));
CREATE TABLE entries (
  board TEXT NOT NULL, player TEXT NOT NULL, run TEXT NOT NULL, score BIGINT NOT NULL, neg_score BIGINT NOT NULL,
  level BIGINT NOT NULL, turn_cycles BIGINT NOT NULL, submitted BIGINT NOT NULL, PRIMARY KEY (board, player));
CREATE INDEX entries_order ON entries(board, neg_score, turn_cycles, submitted, player);
CREATE TABLE score_counts (
  board TEXT NOT NULL, score BIGINT NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (board, score));
CREATE TABLE achievements (
  player TEXT NOT NULL REFERENCES players(id), id TEXT NOT NULL, hundredths BIGINT NOT NULL,
  PRIMARY KEY (player, id));
)sql",
};

}  // namespace

int Schema::LatestVersion() {
    return static_cast<int>(kMigrations.size());
}

int Schema::Version(Database& db) {
    db.Script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto row = db.QueryOne("SELECT MAX(version) FROM schema_version");
    return row && !row->Null(0) ? static_cast<int>(row->Int(0)) : 0;
}

int Schema::Migrate(Database& db) {
    int found = Version(db);
    Transaction tx(db);
    // Two servers starting on one PostgreSQL at once: the second waits here for the first's
    // migrations, then finds nothing left to do (SQLite's write lock already does the same).
    if (db.engine() == DbEngine::postgresql) db.Query("LOCK TABLE schema_version IN EXCLUSIVE MODE");
    int at = 0;
    if (auto row = db.QueryOne("SELECT MAX(version) FROM schema_version"); row && !row->Null(0))
        at = static_cast<int>(row->Int(0));
    if (at > LatestVersion())
        throw DbError("the database is at schema version " + std::to_string(at) + ", newer than this server's " +
                      std::to_string(LatestVersion()) + ": run a newer zarvik-server");
    for (int v = at; v < LatestVersion(); ++v) {
        db.Script(kMigrations[static_cast<size_t>(v)]);
        db.Exec("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{v + 1}});
    }
    tx.Commit();
    return found;
}

}  // namespace zarvik::server
