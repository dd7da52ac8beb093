/*
 * Keeps achievement percentages and best scores in two maps and mirrors them to a text file. The
 * constructor loads the lines that parse. After that, sign-ins and reports go through Enqueue,
 * which settles at once whether a request will fail, and wait in queue_ until Pump hands them to
 * Apply and then to their callbacks. Apply saves a changed copy of a map before adopting it, so a
 * failed write leaves memory as it was. With an empty file_, Save succeeds without writing.
 */
#include "platform/LocalGamesService.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/LineFile.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxIdLength = 128;

// The texts nan and inf parse as doubles, so ParseNumber lets them through and they are turned
// away here.
bool ValidPercent(double p) {
    return std::isfinite(p) && p >= 0.0 && p <= 100.0;
}

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole string must be used up: 12x stops at the x and fails, and so does a number too
    // large for T.
    return ec == std::errc() && ptr == s.data() + s.size();
}

std::string FormatPercent(double p) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, p);
    return ec == std::errc() ? std::string(buf, ptr) : std::to_string(p);
}
}  // namespace

LocalGamesService::LocalGamesService(fs::path dataDir) {
    if (dataDir.empty()) return;
    file_ = dataDir / LocalGamesService::kFileName;
    const LineFile::Text read = LineFile::Read(file_, "Games service file", kMaxFileBytes, "starting empty", warnings);
    if (read.readError) {
        // The player's records stand, out of reach: the service keeps this run's in memory only.
        readError_ = read.readError;
        file_.clear();
        return;
    }
    if (!read.text) return;
    const std::vector<std::string> problems = Parse(*read.text, achievements_, bestScores_);
    if (problems.empty()) return;
    const std::string kept = std::to_string(achievements_.size() + bestScores_.size()) + " records";
    // KeepDamaged goes first because Save replaces the file, dropped lines included; the rewrite
    // runs only if it returns true. No onWriteError can be set yet, so a failed write here ends up
    // in warnings.
    if (LineFile::KeepDamaged(file_, "Games service file", problems, kept, warnings)) Save(achievements_, bestScores_);
}

// Spaces and line breaks are not allowed, so an id cannot break the three-field lines that Format
// writes and Parse splits.
bool LocalGamesService::ValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::string> LocalGamesService::Parse(const std::string& text, std::map<std::string, double>& achievements,
                                                  std::map<std::string, int64_t>& bestScores) {
    std::vector<std::string> problems;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        auto s1 = line.find(' ');
        auto s2 = s1 == std::string::npos ? std::string::npos : line.find(' ', s1 + 1);
        // Exactly two spaces are required. "score a 5" gives s1 = 5 and s2 = 7, hence score, a and
        // 5; "score  5" passes too, but with an empty id that ValidId rejects.
        if (s2 == std::string::npos || line.find(' ', s2 + 1) != std::string::npos) {
            problems.push_back(where + " is not '<kind> <id> <value>'");
            continue;
        }
        std::string kind = line.substr(0, s1);
        std::string id = line.substr(s1 + 1, s2 - s1 - 1);
        std::string value = line.substr(s2 + 1);
        if (!ValidId(id)) {
            problems.push_back(where + " has a bad identifier");
        } else if (kind == "achievement") {
            double p = 0;
            if (!ParseNumber(value, p) || !ValidPercent(p))
                problems.push_back(where + " has a bad percentage");
            else if (!achievements.emplace(id, p).second)
                problems.push_back(where + " repeats an achievement");
        } else if (kind == "score") {
            int64_t v = 0;
            if (!ParseNumber(value, v))
                problems.push_back(where + " has a bad score");
            else if (!bestScores.emplace(id, v).second)
                problems.push_back(where + " repeats a leaderboard");
        } else {
            problems.push_back(where + " has an unknown kind");
        }
    }
    return problems;
}

std::string LocalGamesService::Format(const std::map<std::string, double>& achievements,
                                      const std::map<std::string, int64_t>& bestScores) {
    std::string s = "# Zarvik local games service: achievement progress and best scores\n";
    for (auto& [id, p] : achievements) s += "achievement " + id + " " + FormatPercent(p) + "\n";
    for (auto& [id, v] : bestScores) s += "score " + id + " " + std::to_string(v) + "\n";
    return s;
}

void LocalGamesService::Initialise() {
    initialised_ = true;
}

void LocalGamesService::SignIn(Answer done) {
    Enqueue({Kind::SignIn, "", 0, 0, false, std::move(done)});
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Answer done) {
    Enqueue({Kind::Score, leaderboardId, score, 0, false, std::move(done)});
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent, Answer done) {
    Enqueue({Kind::Progress, achievementId, 0, percent, false, std::move(done)});
}

void LocalGamesService::ShowLeaderboard() {
    ++viewRequests_;
}

// Catches up with the whole count in one step, so three views asked for between two calls yield
// one true, then false.
bool LocalGamesService::TakeLeaderboardViewRequest() {
    if (viewRequestsTaken_ >= viewRequests_) return false;
    viewRequestsTaken_ = viewRequests_;
    return true;
}

void LocalGamesService::Enqueue(Request r) {
    r.fail = offline || failNext;
    // Used up by whichever request comes next, even one that offline already fails.
    failNext = false;
    queue_.push_back(std::move(r));
}

void LocalGamesService::Pump() {
    if (queue_.empty()) return;  // most frames: a deque made and freed for nothing
    // Answers of requests made by the callbacks themselves wait for the next Pump.
    std::deque<Request> due;
    // Swapping empties queue_ before any callback runs, so a callback can enqueue without touching
    // the container being walked.
    due.swap(queue_);
    for (Request& r : due) {
        bool ok = Apply(r);
        if (r.done) r.done(ok);
    }
}

bool LocalGamesService::Apply(const Request& r) {
    if (r.fail) return false;
    switch (r.kind) {
        case Kind::SignIn:
            signedIn_ = true;
            return true;
        case Kind::Score: {
            if (!ValidId(r.id)) return false;
            auto it = bestScores_.find(r.id);
            // An equal or lower score succeeds without a write: with 500 stored, 300 returns true
            // and changes nothing, while 700 goes on to be saved.
            if (it != bestScores_.end() && it->second >= r.score) return true;
            auto scores = bestScores_;
            scores[r.id] = r.score;
            if (!Save(achievements_, scores)) return false;
            bestScores_ = std::move(scores);
            return true;
        }
        case Kind::Progress: {
            // NaN has to be stopped here: it would fail the >= comparison below and be stored as
            // new progress, and Parse would then reject its line at the next start.
            if (!ValidId(r.id) || !ValidPercent(r.percent)) return false;
            auto it = achievements_.find(r.id);
            if (it != achievements_.end() && it->second >= r.percent) return true;
            auto ach = achievements_;
            ach[r.id] = r.percent;
            if (!Save(ach, bestScores_)) return false;
            achievements_ = std::move(ach);
            return true;
        }
    }
    return false;
}

bool LocalGamesService::Save(const std::map<std::string, double>& achievements,
                             const std::map<std::string, int64_t>& bestScores) {
    if (file_.empty()) return true;
    if (auto err = AtomicFile::Write(file_, Format(achievements, bestScores), syncToDisk)) {
        if (onWriteError)
            onWriteError(*err);
        else
            warnings.push_back(*err);
        return false;
    }
    return true;
}

}  // namespace zarvik
