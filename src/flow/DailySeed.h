#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace zarvik {

// The seed of the day's game, so that everyone who plays on one date gets the same levels and
// can compare runs: the date as the number YYYYMMDD, mixed by the SplitMix64 finaliser:
//   z = YYYYMMDD + 0x9E3779B97F4A7C15
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   seed = z ^ (z >> 31)
// The mix is fixed: changing it would change every day's board. A date that does not exist
// (month 13, 30 February, a year outside 1..9999) throws std::invalid_argument.
uint64_t DailySeed(int year, int month, int day);

// The seed of the local date at `t`: the one code both the "--daily" launch and the menu's
// DAILY button take the day's seed from. None where the clock stands outside the years 1 to 9999
// (LocalDate): no day, so no day's game.
std::optional<uint64_t> DailySeedOf(std::time_t t);

// The seed of today's local date (none on a clock outside the calendar).
std::optional<uint64_t> DailySeedToday();

// Whether `seed` is the day's seed of `date` (YYYY-MM-DD, as the run history writes it): a
// daily run. A date that does not read is no day, and no seed is its seed.
bool IsDailySeed(uint64_t seed, const std::string& date);

}  // namespace zarvik
