/*
 * Picks an engine from the address and lends out its connections up to a fixed number. Acquire
 * reuses an idle connection or makes one, and the lease's destructor hands it back through Return,
 * which keeps it only while healthy.
 */
#include "server/storage/DatabasePool.h"

#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

namespace zarvik::server {

// A size of 0 becomes 1, since Acquire would otherwise wait forever.
DatabasePool::DatabasePool(Factory factory, size_t size, DbEngine engine)
    : factory_(std::move(factory)), size_(size == 0 ? 1 : size), engine_(engine) {}

std::unique_ptr<DatabasePool> DatabasePool::Open(const std::string& url, size_t size) {
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) throw DbError("--db sqlite:PATH needs a file");
        return std::make_unique<DatabasePool>([path] { return std::make_unique<SqliteDatabase>(path); }, size,
                                              DbEngine::sqlite);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<DatabasePool>([url] { return std::make_unique<PostgresDatabase>(url); }, size,
                                              DbEngine::postgresql);
    throw DbError("--db takes sqlite:PATH or postgresql://...");
}

DatabasePool::Lease::~Lease() {
    if (pool_) pool_->Return(std::move(db_));
}

DatabasePool::Lease DatabasePool::Acquire() {
    std::unique_ptr<Database> db;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return lent_ < size_; });
        // The slot is counted under the lock, but the connection is made outside it, so a slow
        // connect does not hold up other threads.
        ++lent_;
        if (!idle_.empty()) {
            db = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!db) {
        try {
            db = factory_();
        } catch (...) {
            // Gives the slot back, or each failed connect would shrink the pool for good.
            Return(nullptr);
            throw;
        }
    }
    return Lease(*this, std::move(db));
}

void DatabasePool::Return(std::unique_ptr<Database> db) {
    std::lock_guard lock(mutex_);
    --lent_;
    if (db && db->Healthy()) idle_.push_back(std::move(db));
    freed_.notify_one();
}

}  // namespace zarvik::server
