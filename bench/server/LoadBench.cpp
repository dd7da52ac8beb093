// The real server under 200 concurrent clients, then its verifiers draining what they sent.
//
//   build/release/bench/server/zarvik_load_bench [--clients N] [--rounds N] [--threads N]
//                                                [--workers N] [--db URL]
//
// Each client signs in, then each round submits a real bot run (recorded by the game), asks for
// its status, reads the board's first page and the rows around itself. The first phase runs
// the server without verifiers, so the HTTP figures are the HTTP's; the second restarts it with
// `--workers N` (default: one a core) and times the verification of every submitted run.
// SQLite in a temporary folder unless --db names another database.
#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "BenchStats.h"
#include "ServerHarness.h"
#include "server/storage/Store.h"

using namespace zarvik::server;
using bench::Latencies;
using bench::TimeUs;

// Records the runs first, then goes through two server processes in turn on one database: the
// first leaves the submitted runs pending, the second works them off.
int main(int argc, char** argv) {
    int clients = 200, rounds = 5, threads = 8;
    int workers = static_cast<int>(std::thread::hardware_concurrency());
    std::string db;
    // Options are read as name and value pairs. A last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--clients")
            clients = std::atoi(argv[i + 1]);
        else if (a == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (a == "--threads")
            threads = std::atoi(argv[i + 1]);
        else if (a == "--workers")
            workers = std::atoi(argv[i + 1]);
        else if (a == "--db")
            db = argv[i + 1];
    }
    // The process id keeps benches running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("zarvik-load-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (db.empty()) db = "sqlite:" + (dir / "server.db").string();

    std::vector<test::RecordedRun> runs;
    std::vector<std::string> bodies;
    for (int r = 0; r < rounds; ++r) {
        // One game per round, from seeds 100, 101 and so on; all clients send the same body in the
        // same round.
        runs.push_back(test::RecordBotRun(static_cast<uint64_t>(100 + r)));
        // Serialized once here, so the client threads spend no timed work on building JSON.
        bodies.push_back(runs.back().Submission("best").dump());
    }
    std::vector<std::string> base{"--db", db, "--data-dir", dir.string(), "--rate-address", "0", "--rate-token", "0"};

    std::printf("%d clients, %d rounds each, %d server threads, bodies of %zu bytes\n", clients, rounds, threads,
                bodies[0].size());
    Latencies all, signIn, submit, status, page, around;
    std::mutex m;
    double wall = 0;
    {
        auto args = base;
        // With no workers the submissions stay pending, which is the stock the second phase
        // verifies.
        args.insert(args.end(), {"--workers", "0", "--threads", std::to_string(threads)});
        test::ServerProcess server(args);
        std::atomic<int> failures{0};
        wall = TimeUs([&] {
            std::vector<std::thread> pool;
            for (int c = 0; c < clients; ++c)
                pool.emplace_back([&, c] {
                    // Each thread keeps its own samples and merges them once at the end, so
                    // waiting for the lock never falls inside a measured request. The pointers
                    // name the shared lists, which are touched only under that lock.
                    std::vector<std::pair<Latencies*, double>> mine;
                    test::Client client;
                    mine.emplace_back(&signIn, TimeUs([&] {
                        client = test::Client::SignIn(server.port(), "load-" + std::to_string(c));
                    }));
                    for (int r = 0; r < rounds; ++r) {
                        test::HttpAnswer a;
                        mine.emplace_back(&submit, TimeUs([&] {
                            a = test::Call(server.port(), "POST", "/v1/runs", bodies[r], client.token);
                        }));
                        if (a.status != 202) ++failures;
                        // The id has to be taken before the next call overwrites the answer; it is
                        // empty if the answer carries no run.
                        std::string id = a.body.value("run", "");
                        mine.emplace_back(&status, TimeUs([&] { a = client.Get("/v1/runs/" + id); }));
                        if (a.status != 200) ++failures;
                        mine.emplace_back(&page, TimeUs([&] { a = client.Get("/v1/boards/best/entries?limit=50"); }));
                        if (a.status != 200) ++failures;
                        mine.emplace_back(&around, TimeUs([&] { a = client.Get("/v1/boards/best/around-me?n=5"); }));
                        if (a.status != 200) ++failures;
                    }
                    std::lock_guard lock(m);
                    for (auto& [l, us] : mine) {
                        l->us.push_back(us);
                        all.us.push_back(us);
                    }
                });
            for (auto& t : pool) t.join();
        });
        // With the defaults this is 200 * (1 + 5 * 4) = 4200: one sign-in per client and four
        // requests per round. The rate divides by the wall time of the whole crowd, not by the sum
        // of the latencies.
        size_t requests = all.us.size();
        std::printf("HTTP: %zu requests in %.2f s: %.0f requests a second, %d failed\n", requests, wall / 1e6,
                    static_cast<double>(requests) / (wall / 1e6), failures.load());
        all.Print("every request");
        signIn.Print("POST /v1/session");
        submit.Print("POST /v1/runs (202, pending)");
        status.Print("GET /v1/runs/RUN");
        page.Print("GET entries?limit=50");
        around.Print("GET around-me?n=5");
        // Ends the first server before the next one starts on the same database and data
        // directory.
        server.Stop();
    }
    {
        auto pool = DatabasePool::Open(db, 1);
        Store store(*pool);
        // Counted before the verifying server starts, since the number falls as soon as its
        // workers begin. It is the store's own count, so runs already pending in a database given
        // with --db are included.
        int64_t pending = store.PendingCount();
        auto args = base;
        args.insert(args.end(), {"--workers", std::to_string(workers), "--threads", "1"});
        // The time covers starting and stopping the server as well as the verification. The queue
        // is polled every 20 ms, so its end may be noticed about that much late, which matters
        // little unless few runs are pending.
        double us = TimeUs([&] {
            test::ServerProcess server(args);
            while (store.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            server.Stop();
        });
        // Workers beyond the number of cores add no cores to divide by: 16 workers on 8 cores
        // count as 8, while 4 workers count as 4.
        int cores = std::min(workers, static_cast<int>(std::thread::hardware_concurrency()));
        double perSecond = static_cast<double>(pending) / (us / 1e6);
        std::printf(
            "Verification: %lld runs (bot games of %lld to %lld frames) in %.2f s with %d workers: %.1f a "
            "second, %.1f a second a core\n",
            static_cast<long long>(pending), static_cast<long long>(runs.front().frames),
            static_cast<long long>(runs.back().frames), us / 1e6, workers, perSecond, perSecond / cores);
    }
    // The pool was closed with the block above. The folder held the server's data directory, so it
    // is removed even when --db put the database elsewhere.
    std::filesystem::remove_all(dir);
    return 0;
}
