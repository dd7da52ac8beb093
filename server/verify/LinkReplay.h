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
//
// A recording cut short (no end line: the game was killed, a phone's browser closed its page)
// stopped counting frames at its last touch, while the game went on a little: its enemies'
// turns, the next save. It plays on without touches, for at most a given number of frames,
// until its directory holds what the next recording starts from, or, the last one, until the
// run ends.
class LinkReplay {
public:
    // More than the game needs to come back to the prisoner's turn after any touch.
    static constexpr uint64_t kCutShortFrames = 10ull * 60 * 60;

    struct Result {
        std::string error;        // the recording's game could not be loaded or its files read back
        uint64_t frames = 0;      // the recording's frames played
        uint64_t afterwards = 0;  // frames played without touches past a recording cut short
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

    // `next`: the files the recording after this one starts from (none for the last one);
    // `afterwards`: how many frames a recording cut short may play on.
    static Result Play(ReplayRecord record, const std::filesystem::path& scratchRoot,
                       const std::vector<ReplayStart::DataFile>* next = nullptr, uint64_t afterwards = 0);

    // Why the files one recording left are not those the next starts from (names and bytes alike).
    static std::optional<std::string> FilesDiffer(const std::vector<ReplayStart::DataFile>& left,
                                                  const std::vector<ReplayStart::DataFile>& carried);
};

}  // namespace zarvik::server
