#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zarvik {

// The command line. Names and meanings are read by tools outside the project: add, never rename.
struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<uint64_t> frames;
    std::optional<std::string> script;
    std::optional<std::string> dump;
    std::optional<std::string> inspectSave;
    std::optional<std::string> screenshot;
    bool verbose = false;
    bool bot = false;
    int games = 1;
    bool checkInvariants = false;
    std::optional<std::string> record;  // write the seed, the start state and every touch to FILE
    std::optional<std::string> replay;
    std::optional<uint64_t> gameFrames;  // the bot abandons a game not over after this many frames
    std::optional<int> untilLevel;      // the bot's run stops once the prisoner may act on this level
    bool daily = false;                 // seed the game from today's date
    std::optional<std::string> scene;   // start in this scene ("MainScene", "LastScene") instead of the menu
    int width = 0, height = 0;          // --size WxH: the window's (or the screenshot's) size in pixels
    std::optional<std::string> gamesService;  // the games service's server (http:// or https://)

    // Parses argv; on --help/--version/bad input prints what it must and sets `exitCode`.
    static AppOptions Parse(int argc, char** argv, std::optional<int>& exitCode);
};

}  // namespace zarvik
