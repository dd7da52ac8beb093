#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/storage/Database.h"

namespace zarvik::server {

// Connections to one database, lent to one thread at a time. A connection that broke is
// dropped when it comes back, and a new one made at the next lease: a database that went away
// costs the requests made meanwhile (503) and no restart.
class DatabasePool {
public:
    using Factory = std::function<std::unique_ptr<Database>()>;
    DatabasePool(Factory factory, size_t size, DbEngine engine);

    // `--db sqlite:PATH` or `--db postgresql://...` (also `postgres://`); throws DbError on anything else.
    static std::unique_ptr<DatabasePool> Open(const std::string& url, size_t size);

    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> db) : pool_(&pool), db_(std::move(db)) {}
        Lease(Lease&& o) noexcept : pool_(std::exchange(o.pool_, nullptr)), db_(std::move(o.db_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Database& operator*() const { return *db_; }
        Database* operator->() const { return db_.get(); }

    private:
        DatabasePool* pool_;
        std::unique_ptr<Database> db_;
    };
    // Waits for a free connection (at most `size` are lent at once); throws DbUnavailable when
    // a new connection cannot be made.
    Lease Acquire();
    DbEngine engine() const { return engine_; }

private:
    void Return(std::unique_ptr<Database> db);

    Factory factory_;
    size_t size_;
    DbEngine engine_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Database>> idle_;
    size_t lent_ = 0;
};

}  // namespace zarvik::server
