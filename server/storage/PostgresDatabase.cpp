/*
 * Runs the store's statements over one libpq connection. Query and Exec both go through Run, which
 * prepares a statement the first time its text is seen, binds the parameters as text and sorts
 * failures into the DbError types. Script bypasses Run, because a prepared statement cannot hold
 * several commands. The statement cache belongs to the connection's session, so both are dropped
 * together when the pool discards the object.
 */
#include "server/storage/PostgresDatabase.h"

#include <libpq-fe.h>

#include <memory>

namespace zarvik::server {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Unique violation; and the classes that mean the server went or is going away.
bool IsUnavailable(const std::string& state) {
    // Compares SQLSTATE codes: class 08 is a connection failure, the 57P codes a server shutting
    // down or not yet ready, and class 53 a server out of resources such as connection slots.
    return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03" ||
           state.rfind("53", 0) == 0;
}

}  // namespace

// Owns the PGresult and clears it on scope exit; being defined here, it keeps libpq's types out of
// the header.
struct PostgresDatabase::Answer {
    Result result{nullptr, &PQclear};
};

PostgresDatabase::PostgresDatabase(const std::string& url) {
    // The address's own settings, and a bound on how long a connection may take to be made:
    // a database that does not answer costs a request 5 s, never a thread for good.
    const char* keys[] = {"dbname", "connect_timeout", nullptr};
    const char* values[] = {url.c_str(), "5", nullptr};
    // The final 1 lets dbname hold a whole connection address. Later keywords override earlier
    // ones, so the 5 second timeout also wins over one given in the address.
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that owns it.
        std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        // The address may hold a password: say only what went wrong.
        throw DbUnavailable("cannot connect to PostgreSQL: " + why);
    }
    Answer quiet = Run("SET client_min_messages TO warning", {});
    // No statement of the store runs long; one that does (a lock never freed) fails rather than
    // holding its request's thread.
    Answer bounded = Run("SET statement_timeout TO 30000", {});
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(conn_);
}

bool PostgresDatabase::Healthy() const {
    // Reads the state libpq last saw without asking the server, so a dropped connection is noticed
    // only once a statement has failed on it.
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

PostgresDatabase::Answer PostgresDatabase::Run(std::string_view sql, const DbParams& params) {
    if (!Healthy()) throw DbUnavailable("the connection to PostgreSQL is closed");
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        // Names run s0, s1, s2 and so on. They stay unique because entries are never removed from
        // the map.
        std::string name = "s" + std::to_string(statements_.size());
        std::string text(sql);
        Result prep(PQprepare(conn_, name.c_str(), text.c_str(), static_cast<int>(params.size()), nullptr), &PQclear);
        if (!prep || PQresultStatus(prep.get()) != PGRES_COMMAND_OK) {
            std::string why = prep ? PQresultErrorMessage(prep.get()) : PQerrorMessage(conn_);
            if (!Healthy()) throw DbUnavailable("PostgreSQL went away: " + why);
            throw DbError("cannot prepare " + text + ": " + why);
        }
        it = statements_.emplace(std::move(text), std::move(name)).first;
    }
    // Holds the decimal text of the numbers, sized up front so that the pointers in values stay
    // valid until the call. Text parameters point straight into params, and a NULL parameter keeps
    // its null pointer, which libpq sends as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        if (auto* n = std::get_if<int64_t>(&params[i])) {
            texts[i] = std::to_string(*n);
            values[i] = texts[i].c_str();
        } else if (auto* t = std::get_if<std::string>(&params[i])) {
            values[i] = t->c_str();
        }
    }
    Answer a;
    a.result.reset(
        PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()), values.data(), nullptr, nullptr, 0));
    // A missing result, as when libpq runs out of memory, is treated as a fatal error.
    ExecStatusType st = a.result ? PQresultStatus(a.result.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return a;
    std::string why = a.result ? PQresultErrorMessage(a.result.get()) : PQerrorMessage(conn_);
    // Null when the error arose in libpq and not on the server; the code is then empty and the
    // connection's state decides.
    const char* state = a.result ? PQresultErrorField(a.result.get(), PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    if (!Healthy() || IsUnavailable(code)) throw DbUnavailable("PostgreSQL went away: " + why);
    // 23505 is PostgreSQL's code for a unique violation.
    if (code == "23505") throw DbConflict(why);
    throw DbError(why);
}

DbRows PostgresDatabase::Query(std::string_view sql, const DbParams& params) {
    Answer a = Run(sql, params);
    PGresult* r = a.result.get();
    DbRows rows;
    int n = PQntuples(r), cols = PQnfields(r);
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        std::vector<std::optional<std::string>> row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            // NULL has to be asked for separately, since PQgetvalue returns an empty string for it
            // as well.
            if (PQgetisnull(r, i, c))
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c))));
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

int64_t PostgresDatabase::Exec(std::string_view sql, const DbParams& params) {
    Answer a = Run(sql, params);
    const char* n = PQcmdTuples(a.result.get());
    // The count is an empty string for commands that touch no rows, such as BEGIN, and is then
    // returned as 0.
    return n && *n ? std::stoll(n) : 0;
}

void PostgresDatabase::Begin() {
    Exec("BEGIN");
}
void PostgresDatabase::Commit() {
    Exec("COMMIT");
}
void PostgresDatabase::Rollback() {
    // Sends nothing on a broken connection or outside a transaction. A transaction that has failed
    // is not idle, so it is still rolled back.
    if (Healthy() && PQtransactionStatus(conn_) != PQTRANS_IDLE) Exec("ROLLBACK");
}

void PostgresDatabase::Script(std::string_view sql) {
    if (!Healthy()) throw DbUnavailable("the connection to PostgreSQL is closed");
    std::string text(sql);
    // PQexec accepts several statements at once and returns the last one's result; it stops at the
    // first error, so that one check covers the whole script.
    Result r(PQexec(conn_, text.c_str()), &PQclear);
    ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return;
    std::string why = r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_);
    if (!Healthy()) throw DbUnavailable("PostgreSQL went away: " + why);
    throw DbError("script failed: " + why);
}

}  // namespace zarvik::server
