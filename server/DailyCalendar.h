#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik::server {

// The days of the daily boards. A date's board opens when that date has begun anywhere on Earth
// (UTC+14), so the first players of the day can start; it keeps taking runs until the date has
// ended everywhere (UTC-12) and a grace after, for runs played offline and sent later. Its seed
// is a keyed hash of the date with the deployment's secret: no one can practise a future day.
class DailyCalendar {
public:
    DailyCalendar(std::string secret, int64_t graceSeconds) : secret_(std::move(secret)), grace_(graceSeconds) {}

    // Days since 1970-01-01 of a "YYYY-MM-DD" (a real date), or nothing.
    static std::optional<int64_t> ParseDate(std::string_view text);
    static std::string FormatDate(int64_t day);
    // The board of a day, "daily-YYYY-MM-DD", and back.
    static std::string BoardOf(int64_t day) { return "daily-" + FormatDate(day); }
    static std::optional<int64_t> DayOfBoard(std::string_view board);
    // Unix seconds as "YYYY-MM-DDTHH:MM:SSZ".
    static std::string Instant(int64_t seconds);

    // Unix seconds: when the day begins on Earth's first time zone, ends on its last, and closes.
    static int64_t Opens(int64_t day) { return day * 86400 - 14 * 3600; }
    static int64_t Ends(int64_t day) { return (day + 1) * 86400 + 12 * 3600; }
    int64_t Closes(int64_t day) const { return Ends(day) + grace_; }
    bool Issued(int64_t day, int64_t now) const { return now >= Opens(day); }
    bool Accepting(int64_t day, int64_t now) const { return Issued(day, now) && now < Closes(day); }
    // The days whose boards take runs at `now`, oldest first.
    std::vector<int64_t> OpenDays(int64_t now) const;

    // The day's seed, as the game takes it (0 to 2^64 - 1), in decimal.
    std::string Seed(int64_t day) const;
    int64_t grace() const { return grace_; }

private:
    std::string secret_;
    int64_t grace_;
};

}  // namespace zarvik::server
