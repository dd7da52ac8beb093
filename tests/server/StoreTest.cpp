// The store on both engines: the same statements must mean the same on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "TestDatabases.h"
#include "server/storage/Schema.h"
#include "server/storage/Store.h"

namespace zarvik::server {
namespace {

using test::TestDatabase;

class StoreTest : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override {
        ZARVIK_NEED_ENGINE(GetParam());
        db_ = std::make_unique<TestDatabase>(GetParam());
        pool_ = DatabasePool::Open(db_->url(), 6);
        store_ = std::make_unique<Store>(*pool_);
        store_->Migrate();
        store_->EnsureBoard("best", "1", std::nullopt, 0);
    }

    std::string Player(const std::string& device) {
        auto r = store_->SignIn(device, "hash-" + device, std::nullopt, "p" + device, "NAME " + device, 1);
        EXPECT_FALSE(r.refused);
        return r.player;
    }

    // A verified best-board run of `player`: submitted at `at`, verified with `score`.
    std::string Verified(const std::string& player, int64_t score, int64_t cycles, int64_t at) {
        SubmitRequest s;
        s.player = player;
        s.board = "best";
        s.newRunId = "r" + player + "-" + std::to_string(at);
        s.digest = s.newRunId;
        s.recordings = "[]";
        s.score = score;
        s.frames = 100;
        s.now = at;
        auto sub = store_->Submit(s);
        EXPECT_FALSE(sub.refused);
        std::vector<std::string> skip;
        for (;;) {
            auto claim = store_->TakePending(skip);
            EXPECT_TRUE(claim);
            if (!claim) return "";
            if (claim->run().id != sub.run) {
                skip.push_back(claim->run().id);
                continue;
            }
            EXPECT_TRUE(store_->Finish(*claim, {true, score, 3, cycles, 100, "", ""}));
            return sub.run;
        }
    }

    std::vector<Entry> All(size_t page) {
        std::vector<Entry> out;
        std::optional<EntryKey> after;
        for (;;) {
            auto got = store_->Entries("best", page, after);
            out.insert(out.end(), got.begin(), got.end());
            if (got.size() < page) return out;
            after = Store::KeyOf(got.back());
        }
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<DatabasePool> pool_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, MigratesOnceAndKnowsItsVersion) {
    auto db = pool_->Acquire();
    EXPECT_EQ(Schema::Version(*db), Schema::LatestVersion());
    EXPECT_EQ(Schema::Migrate(*db), Schema::LatestVersion());  // again: nothing to do
    db->Exec("UPDATE schema_version SET version = 99");
    EXPECT_THROW(Schema::Migrate(*db), DbError);  // a newer server's database is left alone
}

TEST_P(StoreTest, DevicesSignInAndLinkWithoutLosingTheLastOne) {
    std::string a = Player("a");
    EXPECT_EQ(Player("a"), a);  // the same device again: the same player
    EXPECT_EQ(store_->SignIn("a", "wrong", std::nullopt, "x", "X", 1).refused->status, 401);

    store_->AddLinkCode("code-hash", a, 1, 1000);
    auto second = store_->SignIn("b", "hash-b", std::string("code-hash"), "unused", "N", 2);
    ASSERT_FALSE(second.refused);
    EXPECT_EQ(second.player, a);
    // A code works once, and not after it expired.
    EXPECT_EQ(store_->SignIn("c", "hash-c", std::string("code-hash"), "u", "N", 3).refused->status, 400);
    store_->AddLinkCode("late", a, 1, 10);
    EXPECT_EQ(store_->SignIn("c", "hash-c", std::string("late"), "u", "N", 11).refused->status, 400);

    // A player's only device cannot move away; one of two can.
    std::string c = Player("c");
    store_->AddLinkCode("to-a", a, 1, 1000);
    EXPECT_EQ(store_->SignIn("c", "hash-c", std::string("to-a"), "u", "N", 4).refused->status, 409);
    store_->AddLinkCode("to-c", c, 1, 1000);
    EXPECT_EQ(store_->SignIn("b", "hash-b", std::string("to-c"), "u", "N", 5).player, c);
    EXPECT_EQ(Player("b"), c);
}

TEST_P(StoreTest, APlayerKeepsOnlyHisLatestLiveSessions) {
    std::string p = Player("p");
    for (int i = 0; i < 20; ++i) store_->AddSession("t" + std::to_string(i), p, "p", i, 1000 + i);
    auto live = [&] {
        auto db = pool_->Acquire();
        return db->QueryOne("SELECT COUNT(*) FROM sessions WHERE player = $1", {p})->Int(0);
    };
    EXPECT_EQ(live(), Store::kSessionsKept);
    EXPECT_FALSE(store_->PlayerForToken("t3", 20));
    EXPECT_TRUE(store_->PlayerForToken("t4", 20));
    EXPECT_TRUE(store_->PlayerForToken("t19", 20));
    // The expired ones go with the next sign-in.
    store_->AddSession("late", p, "p", 1010, 5000);
    EXPECT_EQ(live(), 10);
}

TEST_P(StoreTest, AchievementsRiseAndAPlayersIdsAreBounded) {
    std::string p = Player("p");
    for (int64_t i = 0; i < Store::kMaxAchievements; ++i)
        EXPECT_TRUE(store_->RaiseAchievement(p, std::to_string(i), 10));
    EXPECT_FALSE(store_->RaiseAchievement(p, "one more", 10));
    EXPECT_TRUE(store_->RaiseAchievement(p, "7", 50));  // a known one still rises
    EXPECT_TRUE(store_->RaiseAchievement(p, "7", 20));  // and is never lowered
    auto kept = store_->Achievements(p);
    ASSERT_EQ(kept.size(), static_cast<size_t>(Store::kMaxAchievements));
    EXPECT_NE(std::find(kept.begin(), kept.end(), std::pair<std::string, int64_t>("7", 50)), kept.end());
    EXPECT_TRUE(store_->RaiseAchievement(Player("q"), "one more", 10));  // the bound is each player's
}

TEST_P(StoreTest, BoardOrderRanksAndPagesAgree) {
    // Scores with ties broken by turn cycles, then submission, then player id.
    struct Run {
        const char* device;
        int64_t score, cycles, at;
    };
    const Run runs[] = {{"p1", 500, 90, 10}, {"p2", 500, 80, 11}, {"p3", 700, 99, 12}, {"p4", 500, 80, 9},
                        {"p5", -20, 5, 13},  {"p6", 500, 80, 9},  {"p7", 0, 1, 14},    {"p8", 700, 99, 12}};
    for (const Run& r : runs) Verified(Player(r.device), r.score, r.cycles, r.at);
    auto all = All(3);
    std::vector<std::string> order;
    for (const auto& e : all) order.push_back(e.player);
    EXPECT_EQ(order, (std::vector<std::string>{"pp3", "pp8", "pp4", "pp6", "pp2", "pp1", "pp7", "pp5"}));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rank, static_cast<int64_t>(i + 1));
        EXPECT_EQ(store_->RankOfRun("best", all[i].run), static_cast<int64_t>(i + 1));
    }
    std::vector<Entry> around;
    EXPECT_EQ(store_->AroundPlayer("best", "pp6", 2, around), 4);
    ASSERT_EQ(around.size(), 5u);
    EXPECT_EQ(around.front().player, "pp8");
    EXPECT_EQ(around.back().player, "pp1");
    EXPECT_EQ(around.back().rank, 6);
    EXPECT_FALSE(store_->AroundPlayer("best", "nobody", 2, around));
}

TEST_P(StoreTest, OnlyAHigherScoreReplacesAnEntry) {
    std::string p = Player("p");
    std::string first = Verified(p, 300, 50, 10);
    Verified(p, 300, 10, 20);  // equal, even with fewer turn cycles: the earlier stays
    EXPECT_EQ(All(10).at(0).run, first);
    std::string better = Verified(p, 301, 70, 30);
    Verified(p, 100, 1, 40);
    auto all = All(10);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].run, better);
    EXPECT_EQ(all[0].score, 301);
    // Counts follow the entry: another player's 300 ranks second, not third.
    Verified(Player("q"), 300, 1, 50);
    EXPECT_EQ(All(10).at(1).rank, 2);
    auto db = pool_->Acquire();
    EXPECT_EQ(db->QueryOne("SELECT SUM(n) FROM score_counts WHERE board = 'best'")->Int(0), 2);
}

TEST_P(StoreTest, AVerdictIsWrittenOnceAndADroppedClaimStaysPending) {
    std::string p = Player("p");
    SubmitRequest s{p, "best", std::nullopt, "run1", "d1", "[]", 10, 1, 100, 5, {}};
    EXPECT_EQ(store_->Submit(s).run, "run1");
    s.newRunId = "run2";
    EXPECT_EQ(store_->Submit(s).run, "run1");  // the same recordings again: the same run
    {
        auto claim = store_->TakePending({});
        ASSERT_TRUE(claim);
        // A verifier that dies here writes nothing.
    }
    EXPECT_EQ(store_->PendingCount(), 1);
    auto claim = store_->TakePending({});
    ASSERT_TRUE(claim);
    if (GetParam() == DbEngine::postgresql) {
        // Another verifier skips the locked row rather than waiting for it.
        EXPECT_FALSE(store_->TakePending({}));
    }
    EXPECT_TRUE(store_->Finish(*claim, {false, 0, 0, 0, 0, "the claimed score is not the run's", ""}));
    EXPECT_EQ(store_->FindRun("run1")->status, "rejected");
    EXPECT_EQ(store_->FindRun("run1")->verifications, 1);
    EXPECT_FALSE(store_->TakePending({}));
    EXPECT_TRUE(All(10).empty());
}

TEST_P(StoreTest, APlayerHasOnlyAFewRunsWaitingAtOnce) {
    std::string p = Player("p");
    store_->EnsureBoard("daily-2030-01-02", "1", std::string("123"), 0);
    auto submit = [&](const std::string& board, const std::optional<std::string>& run, const std::string& digest) {
        SubmitRequest s{p, board, run, "run-" + digest, digest, "[]", 10, 1, 100, 5, {}};
        return store_->Submit(s);
    };
    for (int64_t i = 0; i < Store::kMaxPendingRuns; ++i) EXPECT_FALSE(submit("best", {}, std::to_string(i)).refused);
    EXPECT_EQ(submit("best", {}, "one more").refused->status, 429);
    const std::string daily = store_->IssueDailyRun("daily-2030-01-02", p, "daily", 1);
    EXPECT_EQ(submit("daily-2030-01-02", daily, "today").refused->status, 429);
    EXPECT_EQ(store_->FindRun(daily)->status, "issued");  // still his to send
    EXPECT_EQ(submit("best", {}, "3").run, "run-3");      // a retry is answered as ever
    // A verdict makes room.
    auto claim = store_->TakePending({});
    ASSERT_TRUE(claim);
    store_->Finish(*claim, {false, 0, 0, 0, 0, "rejected", ""});
    claim.reset();
    EXPECT_EQ(submit("daily-2030-01-02", daily, "today").status, "pending");
}

TEST_P(StoreTest, DailyRunIsIssuedOnceAndTakesOneSubmission) {
    std::string p = Player("p");
    store_->EnsureBoard("daily-2030-01-02", "1", std::string("123"), 0);
    std::string run = store_->IssueDailyRun("daily-2030-01-02", p, "first", 1);
    EXPECT_EQ(store_->IssueDailyRun("daily-2030-01-02", p, "second", 2), run);
    SubmitRequest s{p, "daily-2030-01-02", run, "x", "d1", "[]", 10, 1, 100, 5, {}};
    EXPECT_EQ(store_->Submit(s).status, "pending");
    EXPECT_EQ(store_->Submit(s).status, "pending");  // a retry
    s.digest = "d2";
    EXPECT_EQ(store_->Submit(s).refused->status, 409);  // another run on the same day
    // Once the day has closed, a retry still learns where its run stands; nothing new is taken.
    SubmitRequest closed = s;
    closed.digest = "d1";
    closed.refuseNew = StoreRefusal{403, "closed"};
    EXPECT_EQ(store_->Submit(closed).status, "pending");
    closed.player = Player("late");
    closed.run = store_->IssueDailyRun("daily-2030-01-02", closed.player, "late", 3);
    EXPECT_EQ(store_->Submit(closed).refused->status, 403);
    closed.run.reset();
    closed.board = "best";
    EXPECT_EQ(store_->Submit(closed).refused->status, 403);
    s.player = Player("q");
    EXPECT_EQ(store_->Submit(s).refused->status, 404);  // someone else's run
    auto claim = store_->TakePending({});
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->run().seed, "123");
}

TEST_P(StoreTest, ModerationHidesBansAndVerifiesAgain) {
    std::string p = Player("p"), q = Player("q");
    std::string low = Verified(p, 100, 1, 1), high = Verified(p, 200, 1, 2);
    Verified(q, 150, 1, 3);
    EXPECT_TRUE(store_->HideRun(high));
    auto all = All(10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].player, q);
    EXPECT_EQ(all[1].run, low);  // his next best counts instead
    EXPECT_FALSE(store_->Recordings(high));
    EXPECT_TRUE(store_->BanPlayer(q));
    EXPECT_EQ(All(10).size(), 1u);
    EXPECT_EQ(store_->ReverifyBoard("best"), 3);
    EXPECT_TRUE(All(10).empty());
    EXPECT_EQ(store_->PendingCount(), 3);
    EXPECT_FALSE(store_->HideRun("nothing"));
    EXPECT_FALSE(store_->BanPlayer("nobody"));
}

TEST_P(StoreTest, ConcurrentVerdictsOfOnePlayerKeepOneEntry) {
    std::string p = Player("p");
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        SubmitRequest s{p, "best", std::nullopt, "run" + n, "d" + n, "[]", i, 1, 9, i, {}};
        store_->Submit(s);
    }
    std::mutex m;
    std::vector<std::string> taken;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (;;) {
                std::unique_ptr<Store::Claim> claim;
                {
                    std::lock_guard lock(m);
                    claim = store_->TakePending(taken);
                    if (!claim) return;
                    taken.push_back(claim->run().id);
                }
                int64_t score = 100 + (claim->run().score % 3);
                store_->Finish(*claim, {true, score, 1, 1, 9, "", ""});
            }
        });
    for (auto& t : workers) t.join();
    auto all = All(10);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].score, 102);
    auto db = pool_->Acquire();
    EXPECT_EQ(db->QueryOne("SELECT SUM(n) FROM score_counts WHERE board = 'best'")->Int(0), 1);
}

// Two writers at once on PostgreSQL, where each statement sees what others committed meanwhile
// (SQLite's one writer at a time never meets these). `Held` is another request's transaction on a
// connection of its own, left open while the store's calls run into its locks.
class Held {
public:
    Held(const std::string& url, const std::function<void(Database&)>& statements) : db_(url), watch_(url) {
        db_.Begin();
        statements(db_);
    }
    ~Held() {
        if (!threads_.empty()) Commit();  // a test that stopped early still lets its calls end
    }
    // Runs `call` on a thread of its own, and returns once it waits on a lock or has finished:
    // each call started waits on one.
    void Start(std::function<void()> call) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.emplace_back([call, done] {
            call();
            *done = true;
        });
        ++started_;
        for (int i = 0; i < 500 && !*done && Waiting() < started_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Commits, and waits for every call to end.
    void Commit() {
        db_.Commit();
        for (auto& t : threads_) t.join();
        threads_.clear();
    }

private:
    int64_t Waiting() {
        return watch_
            .QueryOne(
                "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                "wait_event_type = 'Lock'")
            ->Int(0);
    }
    PostgresDatabase db_, watch_;
    std::vector<std::thread> threads_;
    int64_t started_ = 0;
};

// The same store, on PostgreSQL alone.
class ConcurrentStoreTest : public StoreTest {};

TEST_P(ConcurrentStoreTest, ALinkCodeTakenMeanwhileIsNotTakenAgain) {
    std::string a = Player("a");
    store_->AddLinkCode("code", a, 1, 1000);
    SignInResult second;
    {
        // Another device signing in with the same code, and not yet committed.
        Held first(db_->url(), [](Database& db) { db.Exec("DELETE FROM link_codes WHERE code_hash = 'code'"); });
        first.Start([&] { second = store_->SignIn("b", "hash-b", std::string("code"), "pb", "N", 2); });
        first.Commit();
    }
    ASSERT_TRUE(second.refused);
    EXPECT_EQ(second.refused->status, 400);
    auto db = pool_->Acquire();
    EXPECT_FALSE(db->QueryOne("SELECT 1 FROM devices WHERE id = 'b'"));
}

TEST_P(ConcurrentStoreTest, TwoSubmissionsOfOneDailyRunAtOnceCountTheFirst) {
    std::string p = Player("p");
    store_->EnsureBoard("daily-2030-01-02", "1", std::string("123"), 0);
    const std::string run = store_->IssueDailyRun("daily-2030-01-02", p, "run", 1);
    SubmitResult second;
    {
        Held first(db_->url(), [&](Database& db) {
            db.Exec("UPDATE runs SET status = 'pending', digest = 'first' WHERE id = $1", {run});
        });
        first.Start([&] { second = store_->Submit({p, "daily-2030-01-02", run, "", "second", "[]", 1, 1, 9, 2, {}}); });
        first.Commit();
    }
    ASSERT_TRUE(second.refused) << second.status;
    EXPECT_EQ(second.refused->status, 409);
}

TEST_P(ConcurrentStoreTest, AVerdictWrittenDuringABanLeavesThePlayerOffTheBoard) {
    std::string p = Player("p");
    store_->Submit({p, "best", std::nullopt, "run", "d", "[]", 100, 1, 9, 1, {}});
    auto claim = store_->TakePending({});
    ASSERT_TRUE(claim);
    {
        // The ban under way: the player marked, his entries looked up (none yet), not committed.
        Held ban(db_->url(), [&](Database& db) {
            db.Exec("UPDATE players SET banned = 1 WHERE id = $1", {p});
            db.Query("SELECT board FROM entries WHERE player = $1", {p});
        });
        ban.Start([&] { store_->Finish(*claim, {true, 100, 1, 1, 9, "", ""}); });
        ban.Commit();
    }
    EXPECT_TRUE(All(10).empty());
    EXPECT_EQ(store_->BoardSize("best"), 0);
}

TEST_P(ConcurrentStoreTest, AVerdictWrittenDuringAReverificationIsNeverHalfKept) {
    Verified(Player("q"), 100, 1, 1);  // the board counts a score of 100 already
    std::string p = Player("p");
    store_->Submit({p, "best", std::nullopt, "run", "d", "[]", 100, 1, 9, 2, {}});
    auto claim = store_->TakePending({});
    ASSERT_TRUE(claim);
    {
        // Another verdict of that score holds its count a moment: the verdict waits there, and
        // the board is verified again meanwhile.
        Held other(db_->url(),
                   [](Database& db) { db.Exec("UPDATE score_counts SET n = n WHERE board = 'best' AND score = 100"); });
        other.Start([&] { store_->Finish(*claim, {true, 100, 1, 1, 9, "", ""}); });
        other.Start([&] { store_->ReverifyBoard("best"); });
        other.Commit();
    }
    auto db = pool_->Acquire();
    EXPECT_EQ(db->QueryOne("SELECT COUNT(*) FROM entries WHERE board = 'best'")->Int(0), store_->BoardSize("best"));
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(DbEngine::sqlite, DbEngine::postgresql),
                         test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentStoreTest, ::testing::Values(DbEngine::postgresql), test::EngineName);

}  // namespace
}  // namespace zarvik::server
