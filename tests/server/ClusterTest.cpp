// More than one machine: two servers and two verifier processes on one PostgreSQL.
#ifdef ZARVIK_HAVE_SERVER
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServerHarness.h"
#include "TestDatabases.h"
#include "server/storage/PostgresDatabase.h"

namespace zarvik::server {
namespace {

using test::ServerProcess;

// 500 runs through both servers (100 in the sanitizers' build); one verifier is killed midway. Every run ends verified,
// by exactly one verdict: the killed verifier's runs under way went back to pending with its connection, and the other
// took them.
TEST(Cluster, TwoServersAndTwoVerifiersVerifyEveryRunOnce) {
    ZARVIK_NEED_ENGINE(DbEngine::postgresql);
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kRuns = 100;  // every replay costs several times more under the sanitizers
#else
    constexpr int kRuns = 500;
#endif
    test::TestDatabase db(DbEngine::postgresql);
    test::TempDir dirs[4];
    // With no workers the servers only take runs in, and the verifiers alone give verdicts. Both
    // rate limits are off because all the clients call from one address.
    auto server = [&](int i) {
        return std::make_unique<ServerProcess>(std::vector<std::string>{"--db", db.url(), "--data-dir", dirs[i].str(),
                                                                        "--workers", "0", "--rate-address", "0",
                                                                        "--rate-token", "0"});
    };
    // Each process has a data directory of its own, so the four share nothing but the database.
    auto verifier = [&](int i) {
        return std::make_unique<ServerProcess>(
            std::vector<std::string>{"--db", db.url(), "--data-dir", dirs[i].str(), "--verifier", "--workers", "2"},
            false);
    };
    auto s0 = server(0), s1 = server(1);
    auto v0 = verifier(2), v1 = verifier(3);
    // One recording serves for every submission. The runs differ by player, so each index needs
    // its own device name: the same player sending it again would be a retry of one run.
    const auto& run = test::RecordBotRun(5);
    const auto body = run.Submission("best").dump();

    std::atomic<int> next{0}, accepted{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&] {
            // The shared counter gives each index to one thread, and even and odd indexes go to
            // different servers.
            for (int i = next++; i < kRuns; i = next++) {
                int port = (i % 2 ? s1 : s0)->port();
                auto c = test::Client::SignIn(port, "cluster-" + std::to_string(i));
                if (test::Call(port, "POST", "/v1/runs", body, c.token).status == 202) ++accepted;
            }
        });
    for (auto& t : clients) t.join();
    ASSERT_EQ(accepted, kRuns);

    PostgresDatabase watch(db.url());
    auto count = [&](const char* sql) { return watch.QueryOne(sql)->Int(0); };
    bool killed = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    // Ends when no run is pending or the time is up; in the latter case the counts below fail.
    while (count("SELECT COUNT(*) FROM runs WHERE status <> 'pending'") < kRuns &&
           std::chrono::steady_clock::now() < until) {
        // A quarter is 125 runs of 500, or 25 of 100, so the kill comes while there is still work
        // to hand over.
        if (!killed && count("SELECT COUNT(*) FROM runs WHERE status = 'verified'") >= kRuns / 4) {
            v0->Kill();
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Had the kill never happened, the counts below would say nothing about a lost verifier.
    EXPECT_TRUE(killed);
    EXPECT_EQ(count("SELECT COUNT(*) FROM runs WHERE status = 'verified' AND verifications = 1"), kRuns);
    EXPECT_EQ(count("SELECT COUNT(*) FROM runs WHERE verifications <> 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM entries WHERE board = 'best'"), kRuns);
    // The counts per score must add up to the number of entries; a run counted twice would show
    // here.
    EXPECT_EQ(count("SELECT SUM(n) FROM score_counts WHERE board = 'best'"), kRuns);
    // Both servers answer the same board.
    auto reader = test::Client::SignIn(s1->port(), "reader");
    auto a = test::Call(s0->port(), "GET", "/v1/boards/best/entries?limit=3", "", reader.token);
    auto b = test::Call(s1->port(), "GET", "/v1/boards/best/entries?limit=3", "", reader.token);
    EXPECT_EQ(a.raw, b.raw);
    // All scores are equal, yet the third entry has rank 3: ties do not share a rank.
    EXPECT_EQ(a.body["entries"][2]["rank"], 3);
}

TEST(Cluster, ADatabaseThatGoesAwayGives503AndTheServerComesBack) {
    ZARVIK_NEED_ENGINE(DbEngine::postgresql);
    test::TestDatabase db(DbEngine::postgresql);
    test::TempDir dir;
    ServerProcess s({"--db", db.url(), "--data-dir", dir.str(), "--workers", "0", "--rate-address", "0"});
    auto c = test::Client::SignIn(s.port(), "steady");
    ASSERT_EQ(c.Get("/v1/boards").status, 200);
    // Every connection the server holds is cut, as when the database restarts.
    const char* admin = std::getenv("ZARVIK_TEST_POSTGRES");
    // The database's name is what follows the last slash of its URL. The query runs on a
    // connection of its own and spares itself by its backend's pid.
    PostgresDatabase(admin).Query(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid()",
        {db.url().substr(db.url().rfind('/') + 1)});
    auto first = c.Get("/v1/boards");
    EXPECT_EQ(first.status, 503) << first.raw;
    EXPECT_FALSE(first.Header("Retry-After").empty());
    int status = 0;
    // Several tries, as the server may hold more than one cut connection and notice each only when
    // it is used.
    for (int i = 0; i < 20 && status != 200; ++i) status = c.Get("/v1/boards").status;
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace zarvik::server
#endif
