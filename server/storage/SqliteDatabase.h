#pragma once
#include <map>
#include <memory>
#include <string>

#include "server/storage/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zarvik::server {

// The embedded engine: one file in write-ahead-log mode, so readers never wait for the writer,
// with several connections (one a thread) to the same file.
class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    DbEngine engine() const override { return DbEngine::sqlite; }
    DbRows Query(std::string_view sql, const DbParams& params = {}) override;
    int64_t Exec(std::string_view sql, const DbParams& params = {}) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void Script(std::string_view sql) override;
    bool Healthy() const override { return db_ != nullptr; }

    // PostgreSQL's `$N` placeholders as SQLite's `?N` (outside quoted text).
    static std::string Placeholders(std::string_view sql);

private:
    sqlite3_stmt* Prepared(std::string_view sql, const DbParams& params);
    [[noreturn]] void Fail(int rc, const std::string& what) const;

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace zarvik::server
