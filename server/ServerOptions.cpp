/*
 * Turns argv into a ServerOptions in one pass from left to right, then fills the defaults that
 * depend on other options. Whole-number options are driven by a table; the rest have a branch
 * each. The small parsers above Parse return nothing or false on bad text, and Parse turns that
 * into a message and exit code 2. The caller must look at exitCode before using the options, since
 * an early return hands back a half-filled set.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>

namespace zarvik::server {

namespace {

// A number of 0 or more that uses up the whole text, so 5x is refused. Writing the test as !(v >=
// 0) also refuses NaN, which v < 0 would let through. stod throws on empty text and on overflow,
// and both end as nothing.
std::optional<double> Real(const std::string& s) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !(v >= 0)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A whole number between lo and hi, both included. The range is checked on the 64-bit value,
// before a caller narrows it.
std::optional<int64_t> Whole(const std::string& s, int64_t lo, int64_t hi) {
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        if (used != s.size() || v < lo || v > hi) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// RATE or RATE/BURST, requests a second; 0 turns the limit off.
bool Rate(const std::string& s, double& rate, double& burst) {
    // Without a slash, find gives npos and substr takes the whole text as the rate.
    size_t slash = s.find('/');
    auto r = Real(s.substr(0, slash));
    if (!r) return false;
    rate = *r;
    if (slash == std::string::npos) {
        // The default burst is three seconds' worth: 20 gives 60. A rate of 0.1 would give 0.3, so
        // it is raised to 1, because a request needs one whole token.
        burst = std::max(1.0, rate * 3);
        return true;
    }
    auto b = Real(s.substr(slash + 1));
    // A bucket that holds less than 1 could never let a request through. The rate has already been
    // written at this point, so the caller must drop both values when this fails.
    if (!b || *b < 1) return false;
    burst = *b;
    return true;
}

// A variable that is set but empty counts as unset. With neither variable the directory is
// relative to the working directory.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zarvik-server";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zarvik-server";
    return "zarvik-server-data";
}

}  // namespace

// The defaults in this text are typed by hand and not taken from the fields of ServerOptions, so a
// changed default must be changed in both places. The same goes for new options, which Parse does
// not add here.
const char* ServerOptions::Usage() {
    return R"(Usage: zarvik-server [OPTIONS]
The games service: leaderboards and achievements, every run verified by replaying it.

  --db URL                 sqlite:PATH (default: sqlite:DATA-DIR/server.db) or postgresql://...
  --data-dir DIR           the default database and the verifiers' scratch directories
                           (default: $XDG_DATA_HOME/zarvik-server, else ~/.local/share/zarvik-server)
  --listen ADDRESS         the address to listen on (default 127.0.0.1)
  --port N                 the port (default 8080; 0: any free one, printed at start)
  --threads N              threads answering requests (default 4)
  --timeout-seconds N      how long a connection may take to send a request's headers, idle
                           keep-alive included (15; its body and the answer get twice that)
  --workers N              verification workers (default: one a core; 0: none, the runs wait
                           for a verifier process)
  --verifier               only verify pending runs, answer no request (PostgreSQL: run as many
                           as you like, on any machine)
  --secret-file FILE       the secret the daily seeds are made with (32 bytes or more); default:
                           one made at random by the first server and kept in the database
  --origin URL             the site that may call the service from a browser (CORS)
  --daily-grace-hours H    how long after a day has ended everywhere its runs are taken (24)
  --rate-address R[/B]     requests a second per address, and the burst (20/60; 0: no limit)
  --rate-token R[/B]       requests a second per signed-in player, all his tokens together
                           (10/30; 0: no limit)
  --verify-cpu-seconds N   a verification's CPU time (120)
  --verify-wall-seconds N  a verification's wall time (300)
  --verify-memory-mib N    a verification's memory (1024; 0: no limit)
Moderation (then exit):
  --hide-run RUN           take a run off its board (its player's next best counts instead)
  --ban-player PLAYER      take a player off every board and refuse his requests
  --reverify-board BOARD   verify every run of a board again (after a fix to the rules' code)
  --help, --version
)";
}

ServerOptions ServerOptions::Parse(int argc, char** argv, std::optional<int>& exitCode) {
    ServerOptions o;
    // Returns a copy of the options so that a branch can report and leave in one statement; what
    // matters to the caller is exitCode.
    auto bad = [&](const std::string& what) {
        std::cerr << "zarvik-server: " << what << " (see --help)\n";
        exitCode = 2;
        return o;
    };
    // The options that take a whole number: where it goes and the range it may take.
    struct WholeOption {
        const char* name;
        int64_t lo, hi;
        std::function<void(int64_t)> set;
    };
    // The inner lambda keeps a reference to a field of o, so the table must not outlive this call.
    // The cast to int loses nothing because the bounds of these entries fit in an int.
    auto to = [](int& field) { return [&field](int64_t n) { field = static_cast<int>(n); }; };
    // A new whole-number option needs only a row here: name, lowest and highest value, and where
    // it goes. The error message is built from the same bounds.
    const WholeOption wholes[] = {
        {"--port", 0, 65535, to(o.port)},
        {"--threads", 1, 256, to(o.threads)},
        {"--timeout-seconds", 1, 3600, to(o.timeoutSeconds)},
        {"--workers", 0, 256, to(o.workers)},
        {"--verify-cpu-seconds", 1, 86400, to(o.verifyCpuSeconds)},
        {"--verify-wall-seconds", 1, 86400, to(o.verifyWallSeconds)},
        {"--verify-memory-mib", 0, 1 << 20, [&o](int64_t n) { o.verifyMemoryMiB = n; }},
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i onto it, so the loop does not read the value as an
        // option. It returns false when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        const WholeOption* whole = nullptr;
        for (const auto& w : wholes)
            if (a == w.name) whole = &w;
        if (whole) {
            auto n = value(v) ? Whole(v, whole->lo, whole->hi) : std::nullopt;
            if (!n)
                return bad(a + " needs a number from " + std::to_string(whole->lo) + " to " +
                           std::to_string(whole->hi));
            whole->set(*n);
        } else if (a == "--help") {
            // Help and version end the parse at once: later arguments are not looked at, but a bad
            // option before them has already returned 2.
            std::cout << Usage();
            exitCode = 0;
            return o;
        } else if (a == "--version") {
            std::cout << "zarvik-server " << ZARVIK_VERSION << "\n";
            exitCode = 0;
            return o;
        } else if (a == "--verify-child") {
            // Accepted here but left out of the usage text.
            o.verifyChild = true;
        } else if (a == "--verifier") {
            o.verifier = true;
        } else if (a == "--db") {
            if (!value(o.db) || o.db.empty()) return bad("--db needs sqlite:PATH or postgresql://...");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return bad("--data-dir needs a directory");
        } else if (a == "--listen") {
            if (!value(o.listen) || o.listen.empty()) return bad("--listen needs an address");
        } else if (a == "--secret-file") {
            if (!value(o.secretFile) || o.secretFile.empty()) return bad("--secret-file needs a file");
        } else if (a == "--origin") {
            if (!value(o.origin) || o.origin.empty()) return bad("--origin needs the site's origin, https://...");
        } else if (a == "--daily-grace-hours") {
            // The upper bound is 14 days of 24 hours, the 336 in the message.
            auto r = value(v) ? Real(v) : std::nullopt;
            if (!r || *r > 24 * 14) return bad("--daily-grace-hours needs hours from 0 to 336");
            o.graceHours = *r;
        } else if (a == "--rate-address") {
            if (!value(v) || !Rate(v, o.addressRate, o.addressBurst))
                return bad("--rate-address needs RATE or RATE/BURST");
        } else if (a == "--rate-token") {
            if (!value(v) || !Rate(v, o.tokenRate, o.tokenBurst)) return bad("--rate-token needs RATE or RATE/BURST");
        } else if (a == "--hide-run" || a == "--ban-player" || a == "--reverify-board") {
            // The conditional picks which of the three fields is assigned. Different commands can
            // be given together, while the same one given twice keeps the last id.
            if (!value(v) || v.empty()) return bad(a + " needs an id");
            (a == "--hide-run" ? o.hideRun : a == "--ban-player" ? o.banPlayer : o.reverifyBoard) = v;
        } else {
            return bad("unknown option " + a);
        }
    }
    // The defaults wait until the loop is done because --data-dir may come anywhere. The directory
    // is settled first since the database path is built from it: /srv/z gives
    // sqlite:/srv/z/server.db.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    if (o.db.empty()) o.db = "sqlite:" + o.dataDir + "/server.db";
    // rfind from position 0 tests the prefix only. As the default database is already filled in,
    // --verifier without --db is refused here too.
    if (o.verifier && o.db.rfind("sqlite:", 0) == 0)
        return bad("--verifier takes runs from PostgreSQL; with SQLite the server verifies its own runs");
    return o;
}

}  // namespace zarvik::server
