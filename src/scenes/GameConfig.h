#pragma once
#include <string>

namespace zarvik {

// Addresses and identifiers that are configuration, read from assets/config/game.cfg
// (`key = value` lines) when present, else these defaults.
struct GameConfig {
    std::string moreGamesUrl = "https://zarvik.example.org/games";
    std::string rateTheGameUrl = "https://zarvik.example.org/zarvik";
    static const GameConfig& Get();
    static void Load(const std::string& path);  // keeps the defaults for missing or bad lines
};

}  // namespace zarvik
