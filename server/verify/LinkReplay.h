#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/InputReplayer.h"
#include "ui/RunHistory.h"

namespace zarvik::server {

// One recording of a run played back with the game's own code in a scratch data directory of
// its own, followed frame by frame up to the run's end, if it comes: the frame the game writes
// the finished run into its run history (its game-over panel, or the escape).
class LinkReplay {
public:
    struct Result {
        std::string error;    // the recording's game could not be loaded: nothing was played
        uint64_t frames = 0;  // frames played
        // The finished run as the game recorded it (seed, level, score, cause); none: the run
        // had not ended when the recording did.
        std::optional<RunHistory::Entry> end;
        std::string endProblem;   // the run ended, but its record did not read as one run
        uint64_t turnCycles = 0;  // turn cycles begun
        // New games (and tutorials) begun, and saved games continued.
        uint64_t runsStarted = 0, runsContinued = 0;
        // The data files (the saved game and its backup) in the directory when the recording
        // ended, for the next recording of the chain to start from.
        std::vector<ReplayStart::DataFile> left;
    };

    static Result Play(ReplayRecord record, const std::filesystem::path& scratchRoot);
};

}  // namespace zarvik::server
