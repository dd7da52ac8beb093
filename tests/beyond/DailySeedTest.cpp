/*
 * Pins the date-to-seed function from three sides: exact values, distinct seeds across one year,
 * and an exception for impossible dates.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "flow/DailySeed.h"

using namespace zarvik;

namespace {

TEST(DailySeed, IsAFixedMixOfTheDate) {
    // Pinned: a change of the mix would give every day another board.
    EXPECT_EQ(DailySeed(2024, 2, 29), DailySeed(2024, 2, 29));
    // The date enters as the decimal number yyyymmdd, so 2024-02-29 becomes 20240229; unsigned
    // 64-bit arithmetic wraps on overflow.
    uint64_t z = 20240229ull + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    EXPECT_EQ(DailySeed(2024, 2, 29), z ^ (z >> 31));
    EXPECT_EQ(DailySeed(2025, 1, 1), 0xac32ff5ac20fb509ull);
}

TEST(DailySeed, EveryDayOfAYearHasItsOwnSeed) {
    std::set<uint64_t> seeds;
    int days = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            // Of the 372 month and day pairs tried, the seven that 2025 lacks must throw, leaving
            // 365.
            try {
                seeds.insert(DailySeed(2025, m, d));
                ++days;
            } catch (const std::invalid_argument&) {
            }
        }
    EXPECT_EQ(days, 365);
    EXPECT_EQ(seeds.size(), 365u);
}

TEST(DailySeed, ADateThatDoesNotExistIsRefused) {
    for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {2025, 13, 1}, {2025, 0, 10}, {2025, 4, 31}, {2025, 1, 0},
                           {0, 1, 1}, {10000, 1, 1}, {2025, -1, 5}}) {
        EXPECT_THROW(DailySeed(y, m, d), std::invalid_argument) << y << "-" << m << "-" << d;
    }
    // Today's seed changes with the clock, so only the absence of an exception is checked.
    EXPECT_NO_THROW(DailySeedToday());
}

}  // namespace
