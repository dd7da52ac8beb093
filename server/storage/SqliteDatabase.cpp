/*
 * Runs the store's statements on one SQLite connection. Query takes a cached statement from
 * Prepared, steps it to the end and copies each row out as text; Exec runs Query and reads the
 * change count. Statement texts arrive with PostgreSQL's placeholders and are rewritten once, when
 * first prepared. Fail turns SQLite's result codes into the DbError types and never returns
 * normally.
 */
#include "server/storage/SqliteDatabase.h"

#include <sqlite3.h>

namespace zarvik::server {

namespace {

// A writer waits this long for another connection's write lock before the request fails.
constexpr int kBusyMilliseconds = 10000;

// Resets a statement when its run ends, however it ends, so it can be bound again.
struct ResetOnExit {
    sqlite3_stmt* s;
    // Without the reset, a statement left in mid-run could keep its read transaction open, and
    // binding it again would fail.
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the connection, so it must not be used by two
    // threads at once; the pool's leases keep to that.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message is copied first,
        // and then the handle has to be closed.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbUnavailable("cannot open the database " + path + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // WAL: readers go on while one connection writes. NORMAL sync in WAL mode keeps every
    // committed transaction across a killed process; only a power cut can take the last ones.
    Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

// Rewrites $1 as ?1. SQLite reads $1 as a name and numbers names by first appearance, so in a text
// where $2 comes before $1 the values would be swapped; ?1 carries its own number.
std::string SqliteDatabase::Placeholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        // A doubled quote inside a literal flips the flag twice and leaves it as it was, so a $1
        // within quotes stays untouched.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') c = '?';
        out += c;
    }
    return out;
}

void SqliteDatabase::Fail(int rc, const std::string& what) const {
    std::string msg = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // Extended codes keep the primary one in the low byte: a unique violation is 2067, and 2067 &
    // 0xff is 19, SQLITE_CONSTRAINT.
    int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT) throw DbConflict(msg);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
        primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_CORRUPT)
        throw DbUnavailable(msg);
    throw DbError(msg);
}

sqlite3_stmt* SqliteDatabase::Prepared(std::string_view sql, const DbParams& params) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        std::string text = Placeholders(sql);
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &s,
                                    nullptr);
        if (rc != SQLITE_OK) Fail(rc, "cannot prepare " + text);
        // The key is the text as the caller wrote it, so later lookups skip the rewriting.
        it = statements_.emplace(std::string(sql), s).first;
    }
    sqlite3_stmt* s = it->second;
    // SQLite would run unbound parameters as NULL without complaint, so a wrong count is refused
    // here. A placeholder used twice counts once.
    if (sqlite3_bind_parameter_count(s) != static_cast<int>(params.size()))
        throw DbError("statement wants " + std::to_string(sqlite3_bind_parameter_count(s)) + " parameters, got " +
                      std::to_string(params.size()) + ": " + std::string(sql));
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1.
        int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on how
        // long params lives.
        if (auto* n = std::get_if<int64_t>(&params[i]))
            rc = sqlite3_bind_int64(s, at, *n);
        else if (auto* t = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(s, at, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(s, at);
        if (rc != SQLITE_OK) Fail(rc, "cannot bind a parameter");
    }
    return s;
}

DbRows SqliteDatabase::Query(std::string_view sql, const DbParams& params) {
    sqlite3_stmt* s = Prepared(sql, params);
    ResetOnExit reset{s};
    DbRows rows;
    for (;;) {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) break;
        // Fail reads the connection's message before the guard resets the statement during
        // unwinding.
        if (rc != SQLITE_ROW) Fail(rc, "statement failed");
        int n = sqlite3_column_count(s);
        std::vector<std::optional<std::string>> cols;
        cols.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(s, i) == SQLITE_NULL) {
                cols.emplace_back(std::nullopt);
            } else {
                // The text is fetched before its length, because the fetch may convert a number to
                // text and the byte count must be that of the converted value.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                cols.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, i))));
            }
        }
        rows.emplace_back(std::move(cols));
    }
    return rows;
}

int64_t SqliteDatabase::Exec(std::string_view sql, const DbParams& params) {
    Query(sql, params);
    // This is the count of the latest INSERT, UPDATE or DELETE on the connection. Other statements
    // leave it unchanged, so Begin, Commit and Rollback ignore it.
    return sqlite3_changes64(db_);
}

void SqliteDatabase::Begin() {
    Exec("BEGIN IMMEDIATE");
}
void SqliteDatabase::Commit() {
    Exec("COMMIT");
}
void SqliteDatabase::Rollback() {
    // SQLite ends a transaction by itself after some errors, such as a full disk; it is then back
    // in autocommit, where a ROLLBACK would fail.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

void SqliteDatabase::Script(std::string_view sql) {
    std::string text(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is copied because SQLite allocated it and it must be freed before Fail
        // throws.
        std::string why = err ? err : "";
        sqlite3_free(err);
        Fail(rc, "script failed (" + why + ")");
    }
}

}  // namespace zarvik::server
