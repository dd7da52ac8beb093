/*
 * Converts between day numbers, dates, board names and instants, and works out which days' boards
 * are open and what seed each day has. Everything is counted in whole UTC days since 1970, and a
 * date's text form feeds both its board name and its seed.
 */
#include "server/DailyCalendar.h"

#include <chrono>
#include <cstdio>

#include "server/Crypto.h"

namespace zarvik::server {

namespace {

using namespace std::chrono;

bool Digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<int64_t> DailyCalendar::ParseDate(std::string_view t) {
    // The size is tested first, so the indexes are in range; digits alone then reach stoi, which
    // would otherwise accept signs and spaces or throw.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-' || !Digits(t.substr(0, 4)) || !Digits(t.substr(5, 2)) ||
        !Digits(t.substr(8, 2)))
        return std::nullopt;
    int y = std::stoi(std::string(t.substr(0, 4)));
    unsigned m = static_cast<unsigned>(std::stoi(std::string(t.substr(5, 2))));
    unsigned d = static_cast<unsigned>(std::stoi(std::string(t.substr(8, 2))));
    year_month_day ymd{year{y}, month{m}, day{d}};
    // ok() turns away dates such as 2023-02-29.
    if (!ymd.ok() || y < 2000) return std::nullopt;
    return sys_days(ymd).time_since_epoch().count();
}

std::string DailyCalendar::FormatDate(int64_t d) {
    year_month_day ymd{sys_days(days(d))};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

std::optional<int64_t> DailyCalendar::DayOfBoard(std::string_view board) {
    if (board.substr(0, 6) != "daily-") return std::nullopt;
    return ParseDate(board.substr(6));
}

std::string DailyCalendar::Instant(int64_t seconds) {
    // Rounds down before 1970 too: -1 gives day -1 and second 86399, so 1969-12-31T23:59:59Z.
    int64_t day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t s = seconds - day * 86400;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02dZ", FormatDate(day).c_str(), static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

std::vector<int64_t> DailyCalendar::OpenDays(int64_t now) const {
    std::vector<int64_t> out;
    int64_t today = now / 86400;
    // These bounds only need to be wide enough, as Accepting decides. Tomorrow's board opens at
    // 10:00 UTC today; with no grace, yesterday's closes at 12:00 UTC today.
    for (int64_t d = today - 2 - grace_ / 86400; d <= today + 1; ++d)
        if (Accepting(d, now)) out.push_back(d);
    return out;
}

std::string DailyCalendar::Seed(int64_t day) const {
    std::string mac = crypto::HmacSha256(secret_, "zarvik daily seed " + FormatDate(day));
    uint64_t seed = 0;
    // The first eight bytes, most significant first, so the seed is the same on any machine.
    for (int i = 0; i < 8; ++i) seed = (seed << 8) | static_cast<unsigned char>(mac[static_cast<size_t>(i)]);
    return std::to_string(seed);
}

}  // namespace zarvik::server
