/*
 * Turns column text into checked values and ends transactions on scope exit, with every failure
 * raised as a DbError.
 */
#include "server/storage/Database.h"

#include <charconv>

namespace zarvik::server {

const std::string& DbRow::Text(size_t i) const {
    const auto& c = columns_.at(i);
    if (!c) throw DbError("column " + std::to_string(i) + " is NULL");
    return *c;
}

int64_t DbRow::Int(size_t i) const {
    const std::string& t = Text(i);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be a number: "12a" parses as 12 but stops early, so it throws.
    if (ec != std::errc() || end != t.data() + t.size())
        throw DbError("column " + std::to_string(i) + " is not a number: " + t);
    return v;
}

std::optional<DbRow> Database::QueryOne(std::string_view sql, const DbParams& params) {
    DbRows rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        db_.Rollback();
    } catch (const DbError&) {
        // The connection is gone: its pool drops it, and the database rolled back on its own.
    }
}

void Transaction::Commit() {
    // If this throws, open_ stays true and the destructor still tries a rollback.
    db_.Commit();
    open_ = false;
}

}  // namespace zarvik::server
