#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvik::server {

// A finished run as a player's game submits it: its recordings and what the game says it scored.
// Nothing of it is trusted: the verifier replays the recordings with the game's own code, and
// what counts is what the replay ends with.
struct RunClaim {
    // The replays' texts, decompressed, in order: one, or a chain for a run played over several
    // launches (each later one continues the saved game the one before it left).
    std::vector<std::string> recordings;
    // A ranked daily: the board's seed. Every recording of the run must be seeded with it (the
    // game does not keep its random source in the saved file, so a continue draws from its
    // launch's seed). None: the all-time board, any seed.
    std::optional<uint64_t> seed;
    // The board's rules version; every recording must name it in its `rules` line.
    std::string rulesVersion;
    // What the client claims; a claim that differs from the replay is rejected.
    int64_t score = 0;
    int32_t level = 0;
    int64_t frames = 0;  // the frames of all the recordings together (each one's `end` line)

    // Bounds of a claim, past which it is rejected unplayed.
    static constexpr size_t kMaxRecordings = 256;
    static constexpr size_t kMaxRecordingBytes = 64u << 20;   // the recordings' texts in all
    static constexpr uint64_t kMaxFrames = 4ull * 3600 * 60;  // four hours at 60 frames a second, in all
};

// What the replay of a claim found. Three outcomes:
//   verified                    the replay ended the run with what the claim says: it counts,
//                               with the replay's own score, level and turn cycles;
//   rejected (neither flag)     the run does not stand (a doctored or damaged recording, a wrong
//                               seed, other rules, a start that is not fresh, a chain whose links
//                               do not follow on, a claim that differs from its replay, a run
//                               that overran the verifier's limits): it never counts, and asking
//                               again gives the same answer;
//   retry                       nothing was decided: the verification could not be done (the
//                               verifier's process was killed by the machine rather than by its
//                               limits, or could not be started). The run stays pending and is
//                               verified again later, as after a restart of the server.
struct Verdict {
    bool verified = false;
    bool retry = false;  // never with `verified`
    // The replay's own (zero when it could not be played to its end).
    int64_t score = 0;
    int32_t level = 0;
    int64_t turnCycles = 0;
    int64_t frames = 0;
    std::string reason;  // when rejected: words a player can read ("... update the game", ...)
    std::string detail;  // for the server's log: what exactly differed or failed
};

}  // namespace zarvik::server
