#pragma once
#include <filesystem>

#include "server/verify/RunClaim.h"

namespace zarvik::server {

// Replays a claim's recordings in this process with the game's own code and checks them: pure,
// the recordings in and the verdict out, each recording played in a scratch data directory of
// its own that is removed afterwards.
//
// What it checks:
//  - every recording reads (the replay reader's own bounds), names the board's rules version,
//    which must be this build's (else "update the game"), and is seeded with the board's seed
//    for a daily; at most RunClaim::kMaxRecordings of them, kMaxRecordingBytes and kMaxFrames
//    in all;
//  - the first starts fresh: no saved file, a data directory the game can save in, the
//    tutorial counted as done (so the run starts on level 1) and no other preference than
//    those that cannot change play (the settings' switches, the intro and the gesture hint
//    seen, the records and medal counts, the endless mode; never a continue on offer), and it
//    starts a new game (never DAILY for a daily board: that reseeds);
//  - each later one starts from the saved file the one before it left, byte for byte (its
//    `file` lines against what that link left in its data directory), and continues it;
//  - no second game starts within the run, and the run ends (a game over or the escape) in
//    the last recording, and only there; touches after its end are not played;
//  - the score, level and frames claimed are the replay's.
// Its score, level and turn cycles are the game's own record of the finished run (the line the
// game writes to its run history), never the claim's.
//
// One verification at a time in a process: the game's world is the process's (ChildVerifier
// runs them side by side, one process each).
class RunVerifier {
public:
    // `scratchRoot`: where the recordings' data directories are made; empty: the system's place
    // for scratch files (in memory where it has one).
    explicit RunVerifier(std::filesystem::path scratchRoot = {});

    Verdict Verify(const RunClaim& claim) const;

private:
    std::filesystem::path scratchRoot_;
};

}  // namespace zarvik::server
