#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/verify/RunClaim.h"

namespace zarvik::server {

// A ranked run played by the bot as a player's game plays one, and the claim that game would
// submit: a fresh data directory with the tutorial done, every launch recorded (the game closed
// after each launch's frames and launched again on its saved game, the last launch played to the
// run's end), the score and level the game recorded for the finished run. For the verifier's
// tests and benchmark, and for the cross-check between the browser's build and the native one.
struct BotLaunch {
    uint64_t frames = 0;  // frames before the game is closed; 0: to the run's end
    std::string prelude;  // a headless script played before the bot takes over ("tap-button daily")
};

class BotClaim {
public:
    using Launch = BotLaunch;
    struct Result {
        std::optional<RunClaim> claim;  // on the bot's seed, as a daily board on that seed has it
        std::string error;              // why there is none
    };

    // `savedGame`: the bytes of a saved game found in the data directory at the first launch,
    // which the bot continues (a run no board takes: for the verifier's own tests).
    static Result Play(uint64_t seed, const std::vector<Launch>& launches = {Launch{}},
                       const std::filesystem::path& scratchRoot = {}, const std::vector<uint8_t>& savedGame = {});
};

}  // namespace zarvik::server
