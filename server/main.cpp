/*
 * Starts the process in the mode its options pick: a verification child on stdin and stdout, a
 * moderation command, a verifier without HTTP, or the full server. The last three go through
 * Serve, which migrates the database first and then builds upward: store, verifier pool, API, HTTP
 * listener. The API is handed a callback that wakes the verifier pool, and both work on the same
 * store. Serve then sleeps until SIGINT or SIGTERM, which main has to block before any other
 * thread exists.
 */
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "core/RulesVersion.h"
#include "server/Api.h"
#include "server/Crypto.h"
#include "server/HttpServer.h"
#include "server/Moderation.h"
#include "server/PendingVerifier.h"
#include "server/ServerOptions.h"
#include "server/VerifierPool.h"
#include "server/storage/Store.h"
#include "server/verify/VerifyChild.h"

namespace fs = std::filesystem;
using namespace zarvik::server;

namespace {

// The daily seeds' secret from its file: the whole file, at least 32 bytes of it.
std::optional<std::string> ReadSecret(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the secret file " + path;
        return std::nullopt;
    }
    // Trailing line ends are stripped before the length is checked, so 32 characters and a newline
    // are read as 33 bytes and count as 32. Other bytes, spaces included, stay part of the secret.
    std::string s((std::istreambuf_iterator<char>(in)), {});
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (s.size() < 32 || s.size() > 4096) {
        error = "the secret file " + path + " must hold 32 to 4096 bytes";
        return std::nullopt;
    }
    return s;
}

// How many connections the server may hold at once: as many as it is allowed files, less what
// its database connections and verifications need (a child's pipes, a scratch directory's
// files), so a flood of connections never leaves a verdict or a database connection without a
// descriptor. The soft limit is raised to the hard one first.
size_t ConnectionBudget(size_t databaseConnections, int workers, size_t wanted) {
    struct rlimit files {};
    // If the limit cannot be read, the wanted number is returned unreduced.
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
    if (files.rlim_cur < files.rlim_max) {
        struct rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        // The raised limit counts only if the system accepted it; otherwise the budget is worked
        // out from the old soft limit.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    if (files.rlim_cur == RLIM_INFINITY) return wanted;
    // With 14 database connections and 4 workers this reserves 64 + 56 + 64 = 184 descriptors, so
    // a limit of 1024 leaves 840 for connections.
    const uint64_t reserved = 64 + 4 * databaseConnections + 16 * static_cast<uint64_t>(workers);
    // The comparison comes before the subtraction because these are unsigned: a limit below the
    // reserve would wrap to a huge number. The result is never below 16; with 184 reserved, a
    // limit of 190 gives 16 and not 6.
    const uint64_t left = files.rlim_cur > reserved + 16 ? files.rlim_cur - reserved : 16;
    return static_cast<size_t>(std::min<uint64_t>(wanted, left));
}

// Returns the process's exit code: 1 when a step of the start fails, 0 after a signalled stop, or
// whatever the moderation command returns. A DbError thrown after the migration is left to main.
// The locals are destroyed in reverse order, so each object that refers to another must be
// declared after it.
int Serve(const ServerOptions& o) {
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    if (ec) {
        std::cerr << "zarvik-server: cannot make the data directory " << o.dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    ::chmod(o.dataDir.c_str(), 0700);
    const fs::path scratch = fs::path(o.dataDir) / "scratch";
    fs::create_directories(scratch, ec);

    // A negative setting means one worker per hardware thread; that count may be reported as 0,
    // hence the minimum of 1. An explicit 0 is kept here and raised to 1 only in verifier mode.
    const int workers = o.workers >= 0 ? o.workers : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // One connection for each HTTP thread and each worker, and two to spare: 8 threads and 4
    // workers give 14.
    const size_t databaseConnections = static_cast<size_t>(o.threads + workers + 2);
    std::unique_ptr<DatabasePool> pool;
    Store* storePtr = nullptr;
    std::unique_ptr<Store> store;
    try {
        // Open only checks the address and picks the engine. Connections are made at the first
        // lease, so an unreachable database shows up in the steps after it, inside this same try.
        pool = DatabasePool::Open(o.db, databaseConnections);
        store = std::make_unique<Store>(*pool);
        storePtr = store.get();
        store->Migrate();
    } catch (const DbError& e) {
        std::cerr << "zarvik-server: " << e.what() << "\n";
        return 1;
    }
    // Moderation needs the migrated tables but no secret, boards or threads, so it branches off
    // before those are set up.
    if (Moderation::Wanted(o)) return Moderation::Run(o, *storePtr);

    const std::string rules(zarvik::kRulesVersion);
    std::string secret;
    if (!o.secretFile.empty()) {
        std::string error;
        auto s = ReadSecret(o.secretFile, error);
        if (!s) {
            std::cerr << "zarvik-server: " << error << "\n";
            return 1;
        }
        secret = *s;
    } else {
        secret = store->DailySecret(crypto::RandomHex(32));
    }
    store->EnsureBoard("best", rules, std::nullopt, 0);
    store->SetBoardRules("best", rules);  // the all-time board takes runs of this build's rules
    DailyCalendar calendar(secret, static_cast<int64_t>(o.graceHours * 3600));

    ChildVerifier::Limits limits;
    limits.cpu = std::chrono::seconds(o.verifyCpuSeconds);
    limits.wall = std::chrono::seconds(o.verifyWallSeconds);
    // Widened before the shift, so that 4096 MiB becomes 4294967296 bytes instead of overflowing
    // 32 bits.
    limits.memoryBytes = static_cast<uint64_t>(o.verifyMemoryMiB) << 20;
    limits.scratchRoot = scratch;
    // The verifier is given the path of this running binary; main's verifyChild branch is the
    // entry point for a process started as a child.
    PendingVerifier verifier(ChildVerifier(fs::read_symlink("/proc/self/exe"), limits));
    VerifierPool verifiers(
        *store, [&verifier](const PendingRun& run) { return verifier(run); },
        o.verifier ? std::max(1, workers) : workers);

    std::unique_ptr<Api> api;
    std::unique_ptr<HttpServer> http;
    if (!o.verifier) {
        ApiSettings settings;
        settings.rulesVersion = rules;
        settings.origin = o.origin;
        settings.addressRate = o.addressRate;
        settings.addressBurst = o.addressBurst;
        settings.tokenRate = o.tokenRate;
        settings.tokenBurst = o.tokenBurst;
        // The callback holds a reference to the pool, which is declared earlier and so outlives
        // the API.
        api = std::make_unique<Api>(*store, calendar, settings, [&verifiers] { verifiers.Wake(); });
        HttpServer::Options h;
        h.address = o.listen;
        h.port = static_cast<uint16_t>(o.port);
        h.threads = o.threads;
        h.headerSeconds = o.timeoutSeconds;
        h.bodySeconds = h.writeSeconds = 2 * o.timeoutSeconds;
        // The option's default is the upper bound: the budget can lower it but never raise it.
        h.maxConnections = ConnectionBudget(databaseConnections, workers, h.maxConnections);
        http = std::make_unique<HttpServer>(
            h, [&api](const HttpRequest& r) { return api->Handle(r); }, &Api::BodyLimit);
        // A failure to listen returns before the workers are started, so there are none to stop.
        try {
            http->Start();
        } catch (const std::exception& e) {
            std::cerr << "zarvik-server: " << e.what() << "\n";
            return 1;
        }
    }
    verifiers.Start();
    const std::string engine = pool->engine() == DbEngine::sqlite ? o.db : "postgresql";  // never a password
    if (http)
        std::cout << "zarvik-server: listening on http://" << o.listen << ":" << http->port() << " (" << engine
                  << ", rules " << rules << ", " << workers << " verification workers)" << std::endl;
    else
        std::cout << "zarvik-server: verifying pending runs (" << engine << ", rules " << rules << ", "
                  << std::max(1, workers) << " workers)" << std::endl;

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    int sig = 0;
    // sigwait needs both signals blocked in every thread, which main's mask sees to; otherwise
    // their default action would end the process without the orderly stop below.
    sigwait(&stop, &sig);
    std::cout << "zarvik-server: stopping" << std::endl;
    // HTTP stops first, because its handlers can still wake the verifier pool.
    if (http) http->Stop();
    verifiers.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> exitCode;
    ServerOptions o = ServerOptions::Parse(argc, argv, exitCode);
    // The parser sets an exit code when the process should end without running anything.
    if (exitCode) return *exitCode;
    // The child returns before the signal mask is changed and before any database is opened.
    if (o.verifyChild) return VerifyChildMain(std::cin, std::cout);
    // Every thread started from here on leaves SIGINT and SIGTERM to the main thread's sigwait.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // Writing to a peer or child that has closed its end then fails with EPIPE instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);
    try {
        return Serve(o);
    } catch (const DbError& e) {
        // Past the migration (moderation, the boards made at start): said, never an abort.
        std::cerr << "zarvik-server: " << e.what() << "\n";
        return 1;
    }
}
