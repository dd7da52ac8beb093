#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/PrefStore.h"

namespace zarvik {

// What a game starts from besides its inputs: the seed, the preferences the scene read when it
// loaded (tutorial and intro seen, endless mode, records, switches) and the data files it may
// read at the start (the saved game a continue picks up). A replay recreates these in a fresh
// data directory, so it never depends on the machine it was recorded on.
struct ReplayStart {
    struct DataFile {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    uint64_t seed = 0;
    std::map<std::string, int32_t> prefs;
    std::vector<DataFile> files;
    // False when the game ran without a usable data directory: it saved nothing, so neither
    // may its replay, or the two would part at the first save.
    bool saving = true;
    // When the recording started (seconds since 1970): the day a daily start draws its seed from.
    std::optional<int64_t> clock;
    // The version of the rules the game played (kRulesVersion); empty in a recording made before
    // recordings named it.
    std::string rules;

    // The start of a game about to load in `dataDir`, under this build's rules: those of
    // `fileNames` that are there are taken along. An empty `dataDir` is a game that plays without saving.
    static ReplayStart Capture(uint64_t seed, const PrefStore::Values& prefs, const std::filesystem::path& dataDir,
                               const std::vector<std::string>& fileNames);
};

// Writes a replay while a game runs: the front end calls Frame once per frame, after the
// frame's touches are in World::input and before World::Step. Each line is written as it
// comes, so a run that crashes keeps every input up to the crash. The text format:
//
//   zarvik-replay 1 seed 12345
//   rules 1                                             (the rules version the game played)
//   prefs Intro=1 TutorialDone=1
//   nosave                                              (only when the game could not save)
//   clock 1766469000                                    (when the recording started, Unix seconds)
//   file SavedGameboard.zvk 0001000000ffffffff...      (zero or more, hex bytes)
//   120 began 270 480.5                                 (frame, then phase x y per touch)
//   121 moved 271.25 480.5
//   end 5000                                            (frames played in all)
class InputRecorder {
public:
    // Records into `out`, which must outlive the recorder.
    InputRecorder(std::ostream& out, const ReplayStart& start);
    // Records into a file; `error()` says why when it cannot be written.
    InputRecorder(const std::filesystem::path& file, const ReplayStart& start);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Frame(const Input& input);
    // Writes the end line; later frames are not recorded. Called by the destructor if not before.
    void Finish();

    uint64_t frames() const { return frames_; }
    const std::string& error() const { return error_; }

    static constexpr std::string_view kMagic = "zarvik-replay";
    static constexpr int kVersion = 1;
    static std::string_view PhaseName(TouchPhase phase);
    static std::optional<TouchPhase> PhaseFromName(std::string_view name);
    static std::string FormatFloat(float v);  // shortest text that reads back to the same float

private:
    void WriteStart(const ReplayStart& start);
    void Check();
    std::ofstream file_;
    std::ostream* out_;
    std::string path_;
    uint64_t frames_ = 0;
    bool finished_ = false;
    std::string error_;
};

}  // namespace zarvik
