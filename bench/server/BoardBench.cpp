// Page and rank queries on a board of 1,000,000 entries, on SQLite and on PostgreSQL.
//
//   build/release/bench/server/zarvik_board_bench [ENTRIES]
//
// SQLite in a temporary folder; PostgreSQL when ZARVIK_TEST_POSTGRES names a cluster
// (scripts/pg-cluster.sh start DIR prints one), in a database of its own, dropped after.
// The board is filled in bulk (each engine's own way of making a million rows); what is timed
// is the store's own questions, as the server asks them.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "BenchStats.h"
#include "server/storage/DatabasePool.h"
#include "server/storage/PostgresDatabase.h"
#include "server/storage/Store.h"

using namespace zarvik::server;
using bench::Latencies;
using bench::TimeUs;

namespace {

// Scores spread like a real board's: many low, few high, about 6,000 distinct values.
void Fill(Database& db, int64_t n) {
    const bool pg = db.engine() == DbEngine::postgresql;
    // Either query yields one column i counting from 1 to n, which the inserts below select from,
    // so every value in a row is computed from its row number.
    const std::string numbers =
        pg ? "SELECT i FROM generate_series(CAST(1 AS BIGINT), " + std::to_string(n) + ") AS g(i)"
           : "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " + std::to_string(n) +
                 ") SELECT i FROM g";
    // The player id is i as 32 lower-case hex digits padded with zeros. Measure rebuilds the same
    // text with %032llx to find a row, so the two formats must agree.
    const std::string hex = pg ? "lpad(to_hex(i), 32, '0')" : "printf('%032x', i)";
    // Two scrambled remainders, each 0 to 1000002, are multiplied and scaled down by integer
    // division, which crowds the results toward low scores and tops out at 6024. For i = 1 it is
    // 427799 * 40503 / 166000000 = 104.
    const std::string score = "((i * 2654435761) % 1000003) * ((i * 40503) % 1000003) / 166000000";
    db.Begin();
    db.Script("INSERT INTO players (id, name, created) SELECT " + hex + ", 'P' || i, 0 FROM (" + numbers + ") AS n");
    // neg_score holds the negated score, so a plain ascending order puts the highest score first.
    // turn_cycles runs from 50 to 349.
    db.Script(
        "INSERT INTO entries (board, player, run, score, neg_score, level, turn_cycles, submitted) SELECT 'best', " +
        hex + ", 'r' || i, " + score + ", -(" + score + "), 5, 50 + i % 300, i FROM (" + numbers + ") AS n");
    // Counted from the entries just inserted, so it has to come after them.
    db.Script(
        "INSERT INTO score_counts (board, score, n) SELECT board, score, COUNT(*) FROM entries GROUP BY board, score");
    db.Commit();
    // Gives the query planner statistics on the filled tables; before the fill they would describe
    // an empty board.
    db.Script("ANALYZE");
}

void Measure(const std::string& name, const std::string& url, int64_t n) {
    // Two connections, because the measuring loop holds one itself while the store works on the
    // same pool.
    auto pool = DatabasePool::Open(url, 2);
    Store store(*pool);
    store.Migrate();
    store.EnsureBoard("best", "1", std::nullopt, 0);
    {
        auto db = pool->Acquire();
        double us = TimeUs([&] { Fill(*db, n); });
        auto distinct = db->QueryOne("SELECT COUNT(*) FROM score_counts WHERE board = 'best'")->Int(0);
        std::printf("%s: %lld entries, %lld distinct scores, filled in %.1f s\n", name.c_str(),
                    static_cast<long long>(n), static_cast<long long>(distinct), us / 1e6);
    }
    // A fixed seed, so both engines are asked for the same sequence of cursors.
    std::mt19937_64 rng(1);
    const int rounds = 200;
    Latencies first, deep, rankTop, rankMiddle, rankBottom, around;
    // Runs at known depths: the top, the middle, the bottom of the board.
    auto at = [&](double fraction) {
        // Turns a fraction of the board into a row offset: with 1,000,000 entries, 0.5 gives
        // 499999 and 1.0 gives 999999, the last row rather than one past it.
        auto db = pool->Acquire();
        auto row = db->QueryOne(
            "SELECT run, player FROM entries WHERE board = 'best' ORDER BY neg_score, turn_cycles, submitted, player "
            "LIMIT 1 OFFSET $1",
            {static_cast<int64_t>(fraction * static_cast<double>(n - 1))});
        return std::make_pair(row->Text(0), row->Text(1));
    };
    auto top = at(0.0), middle = at(0.5), bottom = at(1.0);
    // With no neighbours asked for, what counts is the returned rank; the rows are thrown away.
    auto rank = [&](const std::string& player) {
        std::vector<Entry> rows;
        return store.AroundPlayer("best", player, 0, rows);
    };
    for (int i = 0; i < rounds; ++i) {
        first.us.push_back(TimeUs([&] { store.Entries("best", 51, std::nullopt); }));
        // A page from a cursor anywhere in the board.
        auto db = pool->Acquire();
        // The modulus needs n above 60, which main ensures by its minimum of 100. The id off + 1
        // then lies between 1 and n - 60, so the row exists and can be dereferenced unchecked.
        int64_t off = static_cast<int64_t>(rng() % static_cast<uint64_t>(n - 60));
        char player[40];
        std::snprintf(player, sizeof player, "%032llx", static_cast<unsigned long long>(off + 1));
        auto row = db->QueryOne(
            "SELECT neg_score, turn_cycles, submitted, player FROM entries WHERE board = 'best' AND player = $1",
            {std::string(player)});
        // The key holds the sort columns in the board's order. Looking it up stays outside the
        // timing, so only the page that follows the cursor is measured.
        EntryKey k{row->Int(0), row->Int(1), row->Int(2), row->Text(3)};
        deep.us.push_back(TimeUs([&] { store.Entries("best", 51, k); }));
        rankTop.us.push_back(TimeUs([&] { rank(top.second); }));
        rankMiddle.us.push_back(TimeUs([&] { rank(middle.second); }));
        rankBottom.us.push_back(TimeUs([&] { rank(bottom.second); }));
        std::vector<Entry> rows;
        around.us.push_back(TimeUs([&] { store.AroundPlayer("best", middle.second, 5, rows); }));
    }
    std::printf("  (%d rounds each; rank of the bottom entry: %lld)\n", rounds,
                static_cast<long long>(*rank(bottom.second)));
    first.Print("first page (50)");
    deep.Print("a page after a cursor (50)");
    rankTop.Print("rank at the top");
    rankMiddle.Print("rank in the middle");
    rankBottom.Print("rank at the bottom");
    around.Print("around-me (5 each side), middle");
}

}  // namespace

int main(int argc, char** argv) {
    int64_t n = argc > 1 ? std::atoll(argv[1]) : 1000000;
    // Text that is no number reads as 0 and is raised to 100 as well.
    if (n < 100) n = 100;
    std::mt19937_64 rng(std::random_device{}());
    auto dir = std::filesystem::temp_directory_path() / ("zarvik-board-bench-" + std::to_string(rng() % 1000000000));
    std::filesystem::create_directories(dir);
    try {
        Measure("SQLite", "sqlite:" + (dir / "board.db").string(), n);
    } catch (const std::exception& e) {
        std::cerr << "SQLite: " << e.what() << "\n";
    }
    // Measure's pool is gone by now, whether it returned or threw, so the database file is closed
    // before its folder is deleted.
    std::filesystem::remove_all(dir);
    if (const char* admin = std::getenv("ZARVIK_TEST_POSTGRES"); admin && *admin) {
        const std::string name = "board_bench_" + std::to_string(rng() % 1000000000);
        std::string adminUrl = admin;
        try {
            PostgresDatabase(adminUrl).Script("CREATE DATABASE " + name);
            // Replaces what follows the last slash of the cluster's URL, so a URL ending in
            // /postgres becomes one ending in /board_bench_ and the number.
            Measure("PostgreSQL", adminUrl.substr(0, adminUrl.rfind('/') + 1) + name, n);
        } catch (const std::exception& e) {
            std::cerr << "PostgreSQL: " << e.what() << "\n";
        }
        // Runs after a failed measurement too. IF EXISTS covers a database that was never created,
        // and FORCE ends connections still open to it. An error here is ignored, so cleaning up
        // cannot change how the program ends.
        try {
            PostgresDatabase(adminUrl).Script("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        } catch (const std::exception&) {
        }
    } else {
        std::cout << "PostgreSQL: skipped (set ZARVIK_TEST_POSTGRES; scripts/pg-cluster.sh start DIR prints one)\n";
    }
    return 0;
}
