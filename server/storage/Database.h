#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarvik::server {

// A value bound to a statement's parameter: SQL NULL, a whole number or a text.
using DbValue = std::variant<std::monostate, int64_t, std::string>;
using DbParams = std::vector<DbValue>;

// One row of an answer, every column as its text (both engines hand back text alike).
class DbRow {
public:
    explicit DbRow(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
    bool Null(size_t i) const { return !columns_.at(i).has_value(); }
    const std::string& Text(size_t i) const;
    int64_t Int(size_t i) const;
    std::optional<int64_t> OptInt(size_t i) const { return Null(i) ? std::nullopt : std::optional(Int(i)); }
    std::optional<std::string> OptText(size_t i) const { return columns_.at(i); }
    size_t size() const { return columns_.size(); }

private:
    std::vector<std::optional<std::string>> columns_;
};
using DbRows = std::vector<DbRow>;

// Any failure of the database. `DbUnavailable`: the database cannot be reached (the server answers
// 503 and tries a new connection next time); `DbConflict`: a unique key already holds the value.
class DbError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
class DbUnavailable : public DbError {
    using DbError::DbError;
};
class DbConflict : public DbError {
    using DbError::DbError;
};

enum class DbEngine { sqlite, postgresql };

// One connection to the store's database, used by one thread at a time. Every statement is
// prepared once per connection and run with bound parameters; the text of a statement is the
// same on both engines, written with PostgreSQL's `$1, $2...` placeholders.
class Database {
public:
    virtual ~Database() = default;
    virtual DbEngine engine() const = 0;
    // Runs a statement and returns its rows (none for a statement without an answer).
    virtual DbRows Query(std::string_view sql, const DbParams& params = {}) = 0;
    // Runs a statement and returns how many rows it changed.
    virtual int64_t Exec(std::string_view sql, const DbParams& params = {}) = 0;
    // Starts a transaction that writes: on SQLite it takes the write lock at once, so two
    // writers never deadlock on an upgrade.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Runs a script of statements without parameters (the schema's migrations).
    virtual void Script(std::string_view sql) = 0;
    // Whether the connection is still good; a broken one is dropped by its pool.
    virtual bool Healthy() const = 0;

    std::optional<DbRow> QueryOne(std::string_view sql, const DbParams& params = {});
};

// A transaction that rolls back unless committed (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace zarvik::server
