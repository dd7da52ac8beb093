#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace zarvik {

// A day of the calendar the game keeps, the years 1 to 9999: the day of a daily game, the date a
// run ends on. A clock outside it (a broken system clock, a replay's made-up `clock` line) has no
// day: the daily game cannot be told on it, and a replay that names one is refused.
struct LocalDate {
    static constexpr int kFirstYear = 1;
    static constexpr int kLastYear = 9999;

    int year = 0;
    int month = 0;
    int day = 0;

    // The local date at `t`, or none where it falls outside the years the calendar keeps (or the
    // system cannot tell the local time at all).
    static std::optional<LocalDate> At(std::time_t t);
    // The nearest day the calendar keeps: the date at `t`, else its first or its last day.
    static LocalDate Nearest(std::time_t t);
    // YYYY-MM-DD, the year in four digits ("0999-06-01"), as the run history writes it.
    std::string Text() const;
    // YYYYMMDD as one number (the daily run's preference).
    int32_t Number() const { return year * 10000 + month * 100 + day; }
};

}  // namespace zarvik
