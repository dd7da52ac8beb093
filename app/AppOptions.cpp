#include "AppOptions.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iostream>

#include "core/RulesVersion.h"

namespace zarvik {

namespace {

// `--size WxH`: two whole numbers, each 180 to 16384, with an x between and nothing else.
bool ParseSize(const std::string& text, int& width, int& height) {
    const char* const last = text.data() + text.size();
    int w = 0, h = 0;
    const auto [afterW, wError] = std::from_chars(text.data(), last, w);
    // "1600x900" gives w = 1600 with afterW at the x. The test against last comes before the
    // dereference, so a bare "1600" is refused without reading past the text. A number too large
    // for int is refused through wError.
    if (wError != std::errc() || afterW == last || (*afterW != 'x' && *afterW != 'X')) return false;
    const auto [afterH, hError] = std::from_chars(afterW + 1, last, h);
    // In "1600x900px" the second number stops at the p, short of the end, so the text is refused.
    if (hError != std::errc() || afterH != last) return false;
    // from_chars accepts a minus sign, so negative sizes get this far and fail the lower bound.
    if (w < 180 || h < 180 || w > 16384 || h > 16384) return false;
    // Written only on success: a refused text leaves the caller's values as they were.
    width = w;
    height = h;
    return true;
}

}  // namespace

AppOptions AppOptions::Parse(int argc, char** argv, std::optional<int>& exitCode) {
    AppOptions o;
    CLI::App app{"Zarvik: a turn-based prison-break tactics game.", "zarvik"};
    // The rules version too: a recording of other rules does not replay here as it was played.
    app.set_version_flag("--version",
                         std::string("zarvik ") + ZARVIK_VERSION + " (rules " + std::string(kRulesVersion) + ")");
    app.footer(
        "Controls in the window:\n"
        "  mouse        the finger: press on the board, slide, release; hover an enemy, a hazard or a card to read it\n"
        "  up down left right (or w a s d)   aim from the prisoner, one cell a press; up and down scroll the tips\n"
        "  enter, space release the aim (the action goes); with no aim, press the button tab picked\n"
        "  1 2 3 4      pick a hand card; 5 the selected card\n"
        "  tab          pick the next button on screen (shift-tab the previous one)\n"
        "  esc          pause, and esc again to go on; closes an open panel; in the tutorial, SKIP\n"
        "  F11          full screen");
    app.add_flag("--headless", o.headless, "Run without a window at a fixed 1/60 s step");
    // A seed is read as the option reader reads any number (decimal, 0x hex or 0 octal): one past
    // the largest would be clamped to it, and a negative one taken modulo 2^64, without a word.
    const CLI::Validator seedRange(
        [](std::string& text) -> std::string {
            const size_t first = text.find_first_not_of(" \t\n\v\f\r");
            const bool negative = first != std::string::npos && text[first] == '-';
            errno = 0;
            char* end = nullptr;
            std::strtoull(text.c_str(), &end, 0);
            const bool number = end != text.c_str() && *end == '\0';
            if (negative || (number && errno == ERANGE))
                return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
            return {};  // not a number at all: the option reader says so
        },
        "0..18446744073709551615");
    app.add_option("--seed", o.seed, "Seed of the game's random source (a seed and the inputs replay a game)")
        ->check(seedRange);
    // An empty one (a script's unset variable) is no directory: taken as none, it would have the
    // bot or a replay play over the player's own saved game, history and records.
    app.add_option("--data-dir", o.dataDir, "Data directory (default $XDG_DATA_HOME/zarvik or ~/.local/share/zarvik)")
        ->check([](const std::string& v) -> std::string {
            return v.empty() ? "a data directory is a path, not empty (leave out --data-dir for the usual one)" : "";
        });
    app.add_option("--frames", o.frames, "Frames to run (headless: stop after N frames)")->check(CLI::Range(uint64_t{0}, uint64_t{1} << 40));
    app.add_option("--script", o.script, "Headless input script")->check(CLI::ExistingFile);
    app.add_option("--dump", o.dump, "Write the game's JSON dump to FILE when the run ends ('-' for standard output)");
    app.add_option("--inspect-save", o.inspectSave, "Print a saved board as JSON and exit (1 if it does not read)");
    app.add_option("--screenshot", o.screenshot, "Render offscreen after --frames N frames and save a PNG");
    app.add_flag("--verbose", o.verbose, "Echo the debug log to standard error");
    app.add_flag("--bot", o.bot, "Let the bot play (through the same touch input a player gives) and print a JSON summary");
    app.add_option("--games", o.games, "Games the bot plays")->check(CLI::Range(1, 1000000));
    app.add_flag("--check-invariants", o.checkInvariants, "Check every frame what must always hold; exit 4 if anything broke");
    app.add_option("--scene", o.scene, "Start in the scene NAME (MainScene or LastScene), for screenshots and bug reports")
        ->check(CLI::IsMember({"MainScene", "LastScene"}));
    std::string size;
    app.add_option("--size", size,
                   "Window size WxH in pixels (the window's first size; --screenshot draws at it, laid out as such a "
                   "window shows it)")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            return ParseSize(v, w, h) ? "" : "--size takes WxH, each 180 to 16384 (e.g. 1600x900)";
        });
    app.add_flag("--daily", o.daily, "Seed the game from today's date, so every player gets the same levels today");
    app.add_option("--until-level", o.untilLevel, "With --bot: stop once the prisoner's first turn on level L comes (to record one level)")
        ->check(CLI::Range(1, 1000000))
        ->needs("--bot");
    auto* gameFrames = app.add_option("--game-frames", o.gameFrames,
                                      "With --bot: abandon a game that has not ended after N frames (counted as a timeout; default 108000)")
                           ->check(CLI::Range(uint64_t{1}, uint64_t{1} << 40))
                           ->needs("--bot");
    auto* service = app.add_option("--games-service", o.gamesService,
                                   "The games service's server (http://HOST:PORT or https://...): the world's boards, "
                                   "runs sent to be verified")
                        ->check([](const std::string& v) -> std::string {
                            const bool http = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
                            return http && v.find_first_of(" \t\r\n") == std::string::npos
                                       ? ""
                                       : "--games-service takes an address that starts with http:// or https://";
                        });
    auto* record = app.add_option("--record", o.record, "Record the seed, the start state and every touch of this run into FILE (a replay)");
    auto* replay = app.add_option("--replay", o.replay, "Play a recorded run back headless, exactly, and print its final JSON dump")
                       ->check(CLI::ExistingFile);
    // A replay brings its own seed and inputs; anything else that chooses them would be ignored.
    replay->excludes(record)->excludes("--seed")->excludes("--script")->excludes("--bot")->excludes("--inspect-save")
        ->excludes("--games")->excludes("--screenshot");
    // Abandoning a stuck game is no touch, so a recorded bot never does it.
    record->excludes("--inspect-save")->excludes("--screenshot")->excludes(gameFrames);
    // A replay plays alone; with a games service every run is recorded by itself (into the data
    // directory), each from a scene of its own, which one recording of the launch cannot follow.
    service->excludes(replay)->excludes(record)->excludes("--inspect-save");
    try {
        app.parse(argc, argv);
        if (!size.empty()) ParseSize(size, o.width, o.height);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        exitCode = 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        exitCode = 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "zarvik: " << e.what() << "\n" << "Run 'zarvik --help' for the options.\n";
        exitCode = 2;
    }
    return o;
}

}  // namespace zarvik
