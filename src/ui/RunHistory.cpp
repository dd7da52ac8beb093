#include "ui/RunHistory.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/PlayerWords.h"
#include "flow/DailySeed.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/ScoreManager.h"
#include "platform/AtomicFile.h"
#include "platform/LocalDate.h"
#include "platform/PrefKeys.h"
#include "platform/RunCues.h"
#include "platform/Services.h"
#include "platform/ValidUtf8.h"
#include "platform/World.h"
#include "player/PlayerController.h"

namespace zarvik {

namespace {
// The day of the daily run underway, as YYYYMMDD (years 1 to 9999); absent, none.
const PrefKeys::Owner kPrefKeys{{RunHistory::kDailyKey, 0, 10101, 99991231}};
}  // namespace

namespace fs = std::filesystem;

namespace {

// Far more than kCap lines can hold: anything bigger is not our file.
constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kFields = 6;

// Succeeds only when the whole field is a number that fits T: "12x", " 12" and an empty field all
// fail.
template <class T>
bool ReadNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool ReadDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(s.substr(0, 4), y) || !ReadNumber(s.substr(5, 2), m) || !ReadNumber(s.substr(8, 2), d))
        return false;
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// A tab or line end inside a cause would break the line format. The cast matters where char is
// signed: bytes above 0x7F would be negative there and count as control characters.
bool ReadCause(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Keeps empty parts, so five tabs give six fields even when some are empty, and the field count in
// Parse stays exact.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = line.find(sep, start);
        parts.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::string RunHistory::Format(const Entry& e) {
    return std::to_string(e.seed) + '\t' + e.date + '\t' + std::to_string(e.level) + '\t' + std::to_string(e.score) +
           '\t' + e.cause + '\t' + std::to_string(e.cardsUsed);
}

std::optional<RunHistory::Entry> RunHistory::Parse(const std::string& raw) {
    std::string line = raw;
    // Accepts a line ending in CR LF, of which getline takes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = Split(line, '\t');
    if (f.size() != kFields) return std::nullopt;
    Entry e;
    if (!ReadNumber(f[0], e.seed) || !ReadDate(f[1]) || !ReadNumber(f[2], e.level) || !ReadNumber(f[3], e.score) ||
        !ReadCause(f[4]) || !ReadNumber(f[5], e.cardsUsed))
        return std::nullopt;
    if (e.level < 0 || e.cardsUsed < 0) return std::nullopt;
    e.date = f[1];
    e.cause = f[4];
    return e;
}

RunHistory::Contents RunHistory::Load(const fs::path& file) {
    Contents c;
    std::error_code ec;
    if (!fs::exists(file, ec)) return c;
    std::string err;
    AtomicFile::ReadFailure failure{};
    auto bytes = AtomicFile::ReadAll(file, &err, kMaxFileBytes, AtomicFile::Source::dataFile, &failure);
    if (!bytes) {
        c.error = err.empty() ? std::string("cannot read it") : err;
        c.outOfReach = failure == AtomicFile::ReadFailure::outOfReach;
        return c;
    }
    c.openLastLine = !bytes->empty() && bytes->back() != '\n';
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r") continue;
        ++c.lines;
        if (auto e = Parse(line))
            c.entries.push_back(std::move(*e));
        else
            ++c.damaged;
    }
    return c;
}

std::optional<std::string> RunHistory::Append(const fs::path& file, const Entry& e, size_t cap, bool syncToDisk) {
    Contents c = Load(file);
    // The player's file, which cannot be read now, is neither moved nor written over.
    if (c.outOfReach) return *c.error + "; game not recorded";
    if (c.error) {
        // Not a file we can read: keep it whole beside the new one.
        auto aside = AtomicFile::MoveAside(file, ".bad");
        if (!aside) return "history file unreadable (" + *c.error + ") and could not be moved aside; game not recorded";
        c = Contents{};
    }
    // A link in the history's place is replaced by a file of the directory's own, as every other
    // data file's is: an append would write wherever it points.
    std::error_code ec;
    const bool link = fs::is_symlink(fs::symlink_status(file, ec));
    if (link || (cap > 0 && c.lines + 1 > cap)) {
        if (c.damaged > 0 && !AtomicFile::MoveAside(file, ".bad"))
            return "history file has damaged lines and could not be kept aside; game not recorded";
        c.entries.push_back(e);
        size_t drop = cap > 0 && c.entries.size() > cap ? c.entries.size() - cap : 0;
        std::string text;
        for (size_t i = drop; i < c.entries.size(); ++i) text += Format(c.entries[i]) + '\n';
        return AtomicFile::Write(file, text, syncToDisk);
    }
    // A last line cut short (a crash mid-write) must not swallow this one. The line goes in whole
    // or not at all: a full disk leaves no part of it behind.
    std::string line = c.openLastLine ? "\n" : "";
    line += Format(e) + '\n';
    if (auto err = AtomicFile::Append(file, line, syncToDisk)) return *err + "; game not recorded";
    return std::nullopt;
}

std::string RunHistory::Cause(const std::string& ending, bool outOfStamina, const std::string& lastHitBy) {
    // Named as the player saw it: "killed by a guard with a knife".
    if (ending == "died")
        return lastHitBy.empty() ? std::string("killed") : "killed by a " + PlayerWords::KindName(lastHitBy);
    return outOfStamina ? "out of stamina" : "closed in";
}

// A cause read from the file is shown as text the font draws, whatever bytes a hand put there.
std::string RunHistory::CauseLine(const Entry& e) {
    return ValidUtf8(e.cause) + " on level " + std::to_string(e.level);
}

std::string RunHistory::DateOf(std::time_t t) {
    // A run that ends on a clock outside the calendar is dated its nearest day, so its line reads.
    return LocalDate::Nearest(t).Text();
}

bool RunHistory::IsDaily(const Entry& e) {
    return IsDailySeed(e.seed, e.date);
}

// The component's own clock comes first, then the services', then the system's.
std::time_t RunHistory::Now() const {
    if (clock) return clock();
    const Services& s = world().services();
    return s.clock ? s.clock() : std::time(nullptr);
}

fs::path RunHistory::file() const {
    const fs::path& dir = world().services().dataDir;
    return dir.empty() ? fs::path() : dir / kFileName;
}

void RunHistory::Awake() {
    if (!RegisterSingleton(this)) return;
    State(world()).outlets.history.Fill(*this, *this);
    fs::path f = file();
    if (f.empty()) return;
    Contents c = Load(f);
    entries_ = std::move(c.entries);
    if (c.outOfReach) {
        outOfReach_ = true;
        world().services().OutOfReach(*c.error, "It is left as it is; this run's games are not added");
    } else if (c.error) {
        DebugLogLine(world(),
                     "History file unreadable (" + *c.error + "); it is kept and a new one begins at the next game");
    }
    if (c.damaged > 0) DebugLogLine(world(), "History file: " + std::to_string(c.damaged) + " damaged lines skipped");
}

void RunHistory::Update() {
    FollowRun();
    // The panel gone (retry, the menu), the next ending is another game's.
    const GameOverManager* g = gameOver.get();
    if (!g || g->ending().empty()) recorded_ = false;
}

void RunHistory::FollowRun() {
    GameManager* gm = GameManager::In(world());
    bool running = gm && gm->GAMESTART;
    if (running && !running_) {
        // A new game (or a continued one): its own hits and cards.
        cardsAtStart_ = State(world()).prisoner.cardsSpent;
        State(world()).prisoner.lastHitBy.clear();
        KeepDailyMark(gm->runContinued);
        if (RunCues* runs = world().services().runs) runs->RunBegan(gm->runContinued, gm->level == 0);
    }
    running_ = running;
    if (TextLabel* mark = playingMark.get()) {
        const char* want = dailyUnderway() ? kDailyMark : "";
        if (mark->text != want) mark->text = want;
    }
}

void RunHistory::RecordEnding(const std::string& ending, bool outOfStamina) {
    if (recorded_) return;
    recorded_ = true;
    Record(Cause(ending, outOfStamina, State(world()).prisoner.lastHitBy));
}

void RunHistory::RecordEscape() {
    // The ending replaces the scene at the end of the frame: one line, however often it is asked.
    if (escaped_) return;
    escaped_ = true;
    Record(kEscaped);
}

void RunHistory::KeepDailyMark(bool continued) {
    PrefStore& prefs = world().services().prefs;
    if (continued) {
        // A run started by DAILY in this session keeps the mark it has; one continued after a
        // relaunch takes it back from the kept day.
        if (dailySeed_ || !prefs.HasKey(kDailyKey)) return;
        const int32_t number = prefs.GetInt(kDailyKey);  // YYYYMMDD
        const LocalDate day{number / 10000, number / 100 % 100, number % 100};
        try {
            dailySeed_ = DailySeed(day.year, day.month, day.day);
            dailyDate_ = day.Text();
        } catch (const std::invalid_argument&) {
            prefs.DeleteKey(kDailyKey);  // no such day: no mark
        }
        return;
    }
    if (dailySeed_ && markKept_) {
        int32_t day = 0;
        for (char c : dailyDate_)
            if (c != '-') day = day * 10 + (c - '0');
        prefs.SetInt(kDailyKey, day);
    } else {
        prefs.DeleteKey(kDailyKey);
    }
}

uint64_t RunHistory::gameSeed() const {
    return dailySeed_.value_or(world().services().seedUsed);
}

void RunHistory::Record(const std::string& cause) {
    GameManager* gm = GameManager::In(world());
    ScoreManager* sm = ScoreManager::In(world());
    Entry e;
    e.seed = gameSeed();
    e.date = dailySeed_ ? dailyDate_ : DateOf(Now());
    dailySeed_.reset();  // whatever comes next is on the stream as it stands, until DAILY again
    markKept_ = true;
    world().services().prefs.DeleteKey(kDailyKey);
    e.level = gm ? gm->level : 0;
    e.score = sm ? sm->score : 0;
    e.cause = cause;
    e.cardsUsed = State(world()).prisoner.cardsSpent - cardsAtStart_;
    causeText_ = CauseLine(e);
    if (TextLabel* label = causeLabel.get()) label->text = causeText_;
    if (TextLabel* label = dailyLabel.get()) label->text = IsDaily(e) ? kDailyMark : "";
    entries_.push_back(e);
    if (entries_.size() > kCap) entries_.erase(entries_.begin());
    if (RunCues* runs = world().services().runs) runs->RunEnded(e.score, e.level);
    fs::path f = file();
    if (f.empty() || outOfReach_) return;  // the player was told at launch
    Services& services = world().services();
    if (auto err = RunHistory::Append(f, e, kCap, services.syncToDisk)) services.WriteFailed("History: " + *err);
}

}  // namespace zarvik
