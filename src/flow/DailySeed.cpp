/*
 * Turns a calendar date into the seed of that day's game and tells whether a stored seed belongs
 * to a given date. The other functions all end in DailySeed, so launching and checking agree on
 * the same number.
 */
#include "flow/DailySeed.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/LocalDate.h"

namespace zarvik {

uint64_t DailySeed(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok())
        throw std::invalid_argument("no such date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                    std::to_string(day));
    // Two decimal digits each for month and day keep dates distinct: 9 March 2024 gives 20240000 +
    // 300 + 9 = 20240309. The mixing below relies on unsigned 64-bit wraparound.
    uint64_t z = static_cast<uint64_t>(year) * 10000u + static_cast<uint64_t>(month) * 100u + static_cast<uint64_t>(day);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::optional<uint64_t> DailySeedOf(std::time_t t) {
    const std::optional<LocalDate> date = LocalDate::At(t);
    if (!date) return std::nullopt;
    return DailySeed(date->year, date->month, date->day);
}

std::optional<uint64_t> DailySeedToday() {
    return DailySeedOf(std::time(nullptr));
}

bool IsDailySeed(uint64_t seed, const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    int y = 0, m = 0, d = 0;
    const char* s = date.data();
    // Each field must be read to its end, so "2024-1a-05" fails because the month stops after one
    // digit.
    if (std::from_chars(s, s + 4, y).ptr != s + 4 || std::from_chars(s + 5, s + 7, m).ptr != s + 7 ||
        std::from_chars(s + 8, s + 10, d).ptr != s + 10)
        return false;
    // from_chars accepts a minus sign, so a month of "-1" gets this far; DailySeed throws on it,
    // and the answer is false.
    try {
        return DailySeed(y, m, d) == seed;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace zarvik
