#pragma once
#include <map>
#include <string>

#include "server/storage/Database.h"

struct pg_conn;

namespace zarvik::server {

// A deployment's engine: one connection to PostgreSQL through libpq. A connection that breaks
// (the database restarted, the network went) is reported as DbUnavailable and dropped by its
// pool; the next request makes a fresh one.
class PostgresDatabase : public Database {
public:
    explicit PostgresDatabase(const std::string& url);
    ~PostgresDatabase() override;
    DbEngine engine() const override { return DbEngine::postgresql; }
    DbRows Query(std::string_view sql, const DbParams& params = {}) override;
    int64_t Exec(std::string_view sql, const DbParams& params = {}) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void Script(std::string_view sql) override;
    bool Healthy() const override;

private:
    struct Answer;
    Answer Run(std::string_view sql, const DbParams& params);

    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> statements_;  // text -> prepared name
};

}  // namespace zarvik::server
