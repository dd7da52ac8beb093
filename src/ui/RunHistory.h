#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/HistoryCues.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

class GameOverManager;

// The record of finished games: when a game ends, one line goes to `history.txt` in the data
// directory (nothing is written without one) and the game-over panel tells what ended the run
// ("killed by a rifle enemy on level 4", "out of stamina on level 2", "closed in on level 3")
// and marks a daily run. A game won on the last level is recorded as "escaped on level 10".
//
// The file is appended to, one tab-separated line a game:
//   seed  date (YYYY-MM-DD)  level  score  cause  cards used
// and holds the newest kCap lines: a game that would make it longer rewrites it atomically
// with the newest ones. Lines that do not read are skipped and left in place; when a rewrite
// would drop them, the whole file is first kept aside as `history.txt.bad` (or `.bad.N`). A file
// that is there but cannot be read (no permission) is left as it is: the player is told once,
// and no game of the run is added to it.
class RunHistory : public Component, public Singleton<RunHistory>, public HistoryCues {
public:
    static constexpr size_t kCap = 1000;
    static constexpr const char* kFileName = "history.txt";
    static constexpr const char* kEscaped = "escaped";  // the cause of a won game
    static constexpr const char* kDailyMark = "DAILY RUN";
    // The day (YYYYMMDD) of the daily run under way, kept while it can be continued, so a run
    // continued after a relaunch is still the day's run.
    static constexpr const char* kDailyKey = "DailyRun";

    struct Entry {
        uint64_t seed = 0;
        std::string date;  // YYYY-MM-DD, the local date the game ended (a daily run: its day)
        int32_t level = 0;
        int32_t score = 0;
        std::string cause;  // "killed by a rifle enemy", "out of stamina", "closed in"
        int32_t cardsUsed = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // What the file holds: the entries that read, oldest first, and how many lines did not.
    struct Contents {
        std::vector<Entry> entries;
        size_t damaged = 0;
        size_t lines = 0;  // non-empty lines, damaged ones included
        bool openLastLine = false;         // the last byte is no line end (a write cut short)
        std::optional<std::string> error;  // the file could not be read at all
        bool outOfReach = false;           // ...for it is there but cannot be read: left as it is
    };

    static std::string Format(const Entry& e);
    static std::optional<Entry> Parse(const std::string& line);
    static Contents Load(const std::filesystem::path& file);
    // Adds one game; returns what went wrong, if anything (the game is never lost silently:
    // the caller logs it).
    // `syncToDisk` flushes the new line, or a rewrite (at the cap) before it replaces the file;
    // off for scratch directories.
    static std::optional<std::string> Append(const std::filesystem::path& file, const Entry& e, size_t cap = kCap,
                                             bool syncToDisk = true);

    // The ending as the panel says it, and with its level.
    static std::string Cause(const std::string& ending, bool outOfStamina, const std::string& lastHitBy);
    static std::string CauseLine(const Entry& e);
    static std::string DateOf(std::time_t t);  // local date, YYYY-MM-DD
    // A run on the day's seed of the date it was played.
    static bool IsDaily(const Entry& e);

    // Set by the scene.
    ComponentRef<GameOverManager> gameOver;
    ComponentRef<TextLabel> causeLabel;  // on the game-over panel
    ComponentRef<TextLabel> dailyLabel;  // on the game-over panel: the daily mark, or nothing
    ComponentRef<TextLabel> playingMark;  // on the stats bar: the daily mark while the day's run is played
    std::function<std::time_t()> clock;  // the date of a game and of the day's seed; none: the system clock

    void Awake() override;
    void Update() override;

    std::time_t Now() const;
    // The game now starting is the day's game of `date` on its seed (the daily start reseeded the
    // game's random source with it): its line records that seed in place of the launch seed, and
    // that date even when the game ends after midnight, so it stays the day's run.
    // A ranked daily (the games service's seed) keeps no mark for a later launch: that launch
    // plays on the same seed, which its line records then, as its replay does.
    void BeginDaily(uint64_t seed, std::string date, bool markKept = true) {
        dailySeed_ = seed;
        dailyDate_ = std::move(date);
        markKept_ = markKept;
    }
    // The game controller has just started a run (or continued one): taken at once, not at the
    // next frame's look.
    void RunStarted() override { FollowRun(); }
    // The last level won: the game's line, "escaped".
    void RecordEscape() override;
    // The game is over ("prisoner" or "died"): its line, with what ended it.
    void RecordEnding(const std::string& ending, bool outOfStamina) override;

    const std::vector<Entry>& entries() const { return entries_; }  // oldest first
    const std::string& causeText() const { return causeText_; }   // of the last finished game
    uint64_t gameSeed() const;                                    // of the game under way
    bool dailyUnderway() const { return running_ && dailySeed_.has_value(); }
    std::filesystem::path file() const;                             // empty without a data directory

private:
    // Whether a game is under way, and the stats bar's daily mark with it.
    void FollowRun();
    void Record(const std::string& cause);
    // A run is starting: a new one keeps its daily mark for a later continue (or says it has
    // none); a continued one takes back the mark it kept.
    void KeepDailyMark(bool continued);

    std::vector<Entry> entries_;
    std::string causeText_;
    bool running_ = false;   // a game is under way
    bool recorded_ = false;  // the ending on the game-over panel has its line
    bool escaped_ = false;   // the won game has its line
    int32_t cardsAtStart_ = 0;
    bool outOfReach_ = false;            // the file could not be read at launch: this run adds nothing to it
    std::optional<uint64_t> dailySeed_;  // of a game DAILY started, until its line is written
    bool markKept_ = true;               // its day is kept for a continue after a relaunch
    std::string dailyDate_;
};

}  // namespace zarvik
