#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// The run under way as the games service will see it: the recordings it has been played in so
// far, one a launch (a chain: each later one starts from the saved game the one before it left),
// the newest saves of the last of them (the frame each was written in, and which bytes), and the
// board it is for. Kept in `run_chain.txt` in the data directory, replaced atomically, so a run
// continued after a kill or a relaunch still has every link. A file that does not read is kept
// aside as `run_chain.txt.bad`: that run then plays on unranked. A file out of reach (no
// permission) is left as it is and the chain lives in memory this launch (`readError`).
class RunChain {
public:
    static constexpr const char* kFileName = "run_chain.txt";
    static constexpr size_t kMaxLinks = 64;
    static constexpr size_t kSavesKept = 3;

    // A save of the last link, noted as it was about to be written: it happened in the frame
    // before `end`, so a replay of `end` frames leaves exactly these bytes (and, as its backup,
    // the save before it).
    struct Save {
        uint64_t end = 0;
        uint64_t size = 0;
        std::string hash;
        std::vector<uint8_t> bytes;
        friend bool operator==(const Save&, const Save&) = default;
    };
    struct State {
        std::vector<std::string> links;  // file names under the outbox's recordings/, in order
        std::vector<Save> saves;         // the last link's newest (the last one maybe unwritten), oldest first
        // The save the oldest of them replaced, which a replay to it leaves as the backup: the
        // file the link started from, or a save let go; none before a run's first save.
        std::vector<uint8_t> before;
        std::string dailyBoard;          // a ranked daily's board and run id, else empty
        std::string dailyRun;
        uint64_t seed = 0;  // the game's seed its first link started on
        bool ranked = true;
        std::string unranked;  // why not, for the player
        friend bool operator==(const State&, const State&) = default;
    };

    RunChain(std::filesystem::path dataDir, bool syncToDisk = true);

    const std::optional<State>& state() const { return state_; }
    // Keeps the run's new state (or, with none, forgets the run); why it could not, if it could not.
    std::optional<std::string> Set(std::optional<State> state);

    std::vector<std::string> warnings;
    // Why the file that is there could not be read (no permission): nothing is stored this run.
    const std::optional<std::string>& readError() const { return readError_; }

    static std::string Format(const State& s);
    static std::optional<State> Parse(const std::string& text);
    // What tells two saves apart: a 64-bit FNV-1a of the bytes, as hexadecimal.
    static std::string HashOf(const std::vector<uint8_t>& bytes);

private:
    std::filesystem::path file_;
    bool sync_;
    std::optional<State> state_;
    std::optional<std::string> readError_;
};

}  // namespace zarvik
