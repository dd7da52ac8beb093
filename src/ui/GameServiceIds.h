/*
 * Names the string identifiers for the leaderboard and achievements as compile-time constants, so
 * callers share one spelling of each. Being inline, they can be included from several source files
 * without duplicate definitions.
 */
#pragma once

namespace zarvik::GameServiceIds {

// The identifiers the games service issued for this game: one leaderboard and ten achievements.
inline constexpr const char* achievement_bomber = "zarvik.ach.bomber";
inline constexpr const char* achievement_gunner = "zarvik.ach.gunner";
inline constexpr const char* achievement_miner = "zarvik.ach.miner";
inline constexpr const char* achievement_killer50 = "zarvik.ach.killer50";
// The one leaderboard identifier, standing among the achievements; it is not interchangeable with
// its neighbours.
inline constexpr const char* leaderboard_zarvik_leaderboard = "zarvik.lb.main";
inline constexpr const char* achievement_zarvik_infinite = "zarvik.ach.infinite";
inline constexpr const char* achievement_knifer = "zarvik.ach.knifer";
inline constexpr const char* achievement_brainwash = "zarvik.ach.brainwash";
inline constexpr const char* achievement_top_gunner = "zarvik.ach.top_gunner";
inline constexpr const char* achievement_general_encomium = "zarvik.ach.general_encomium";
inline constexpr const char* achievement_killer100 = "zarvik.ach.killer100";

}  // namespace zarvik::GameServiceIds
