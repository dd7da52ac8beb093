/*
 * Turns a calendar date into a 64-bit number that is the same for that date on every run, by
 * packing the date into one integer and scrambling its bits.
 */
#include "scenes/DailySeed.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace zarvik {

uint64_t DailySeed(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok())
        throw std::invalid_argument("no such date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                    std::to_string(day));
    // Packs the date as decimal digits: 5 March 2024 becomes 20240305, so two valid dates never
    // start the mixing from the same value.
    uint64_t z = static_cast<uint64_t>(year) * 10000u + static_cast<uint64_t>(month) * 100u + static_cast<uint64_t>(day);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t DailySeedToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm fields count years from 1900 and months from 0, so 124 and 2 mean March 2024.
    return DailySeed(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace zarvik
