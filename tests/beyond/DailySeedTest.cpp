#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "flow/DailySeed.h"
#include "platform/PrefStore.h"
#include "ui/RunHistory.h"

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

// The calendar the game keeps is the years 1 to 9999: a clock outside it (a broken system clock,
// a replay's clock line) has no day, and gives no day's seed rather than throwing; a run that ends
// on one is dated its nearest day; a year before 1000 is written with four digits, and reads back.
TEST(DailySeed, AClockOutsideTheCalendarHasNoDayAndEveryDateWrittenReadsBack) {
    constexpr std::time_t kDay = 86400;
    constexpr std::time_t kYear1 = -62135596800;      // 0001-01-01, midnight UTC
    constexpr std::time_t kYear10000 = 253402300800;  // 10000-01-01, midnight UTC
    struct Case {
        const char* name;
        std::time_t clock;
        bool hasDay;
        const char* date;  // as the history writes a run that ends then; none: as the day reads
    };
    // Two days off each end, so the case holds in every time zone.
    const Case cases[] = {
        {"the last days of 9999", kYear10000 - 2 * kDay, true, nullptr},
        {"the year 10000", kYear10000 + 2 * kDay, false, "9999-12-31"},
        {"the first days of the year 1", kYear1 + 2 * kDay, true, nullptr},
        {"the year 0", kYear1 - 2 * kDay, false, "0001-01-01"},
        {"the year 999", -30610224000 + 180 * kDay, true, nullptr},  // 1000-01-01 less half a year
        {"past any time the system tells", std::numeric_limits<std::time_t>::max(), false, "9999-12-31"},
        {"before any", std::numeric_limits<std::time_t>::min(), false, "0001-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<uint64_t> seed = DailySeedOf(c.clock);
        EXPECT_EQ(seed.has_value(), c.hasDay);
        const std::string date = RunHistory::DateOf(c.clock);
        if (c.date) {
            EXPECT_EQ(date, c.date);
        }
        ASSERT_EQ(date.size(), 10u) << date;
        RunHistory::Entry e;
        e.seed = seed.value_or(0);
        e.date = date;
        e.level = 2;
        e.cause = "closed in";
        const auto back = RunHistory::Parse(RunHistory::Format(e));
        ASSERT_TRUE(back) << RunHistory::Format(e);
        EXPECT_EQ(RunHistory::IsDaily(*back), c.hasDay) << "the day's seed is its date's";
    }
    // The day of a daily run kept for a continue reads for every year of the calendar.
    for (const char* day : {"DailyRun=10101\n", "DailyRun=9990601\n", "DailyRun=99991231\n"}) {
        PrefStore::Values values;
        EXPECT_TRUE(PrefStore::Parse(day, values).empty()) << day;
    }
}

}  // namespace
