/*
 * Keeps the one configuration object and fills it from a text file. Load changes fields in place,
 * so code that reads Get earlier sees the defaults.
 */
#include "scenes/GameConfig.h"

#include <fstream>

namespace zarvik {

namespace {
GameConfig g_config;

// Drops the carriage return too, so files with Windows line endings work; an all-blank string
// becomes empty.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
}  // namespace

const GameConfig& GameConfig::Get() { return g_config; }

void GameConfig::Load(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (key == "moreGamesUrl") g_config.moreGamesUrl = value;
        if (key == "rateTheGameUrl") g_config.rateTheGameUrl = value;
        if (key == "gamesServiceUrl") g_config.gamesServiceUrl = value;
    }
}

}  // namespace zarvik
