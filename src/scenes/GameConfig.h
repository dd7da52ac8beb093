#pragma once
#include <string>

namespace zarvik {

// Addresses and identifiers that are configuration, read from assets/config/game.cfg
// (`key = value` lines) when present, else these defaults.
struct GameConfig {
    // No address is configured by default: the menu then shows no link to nowhere.
    std::string moreGamesUrl;
    std::string rateTheGameUrl;
    std::string gamesServiceUrl;  // the games service's server: the world's boards and verified runs
    static const GameConfig& Get();
    static void Load(const std::string& path);  // keeps the defaults for missing or bad lines
};

}  // namespace zarvik
