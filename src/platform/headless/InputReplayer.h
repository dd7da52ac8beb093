#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/headless/InputRecorder.h"

namespace zarvik {

// One recorded game, as InputRecorder writes it.
struct ReplayRecord {
    struct Frame {
        uint64_t frame = 0;
        std::vector<Touch> touches;
    };
    ReplayStart start;
    std::vector<Frame> frames;     // frames with a touch, in order
    std::optional<uint64_t> end;   // frames played in all; none when the recording was cut short

    // Frames to play: the end line's count, else up to and including the last touch.
    uint64_t Length() const;
};

struct ReplayParseResult {
    std::optional<ReplayRecord> replay;
    std::string error;  // "line N: ..." when the text is not a replay
};

// Plays a recorded game's touches back: the front end calls Frame once per frame in place of
// reading its own input, before World::Step, from the start state the record gives.
class InputReplayer {
public:
    // The longest replay: ten hours of play at 60 frames a second. A frame or an end past it is
    // refused with its line (a replay may still be played for longer with --frames).
    static constexpr uint64_t kMaxFrames = 10ull * 3600 * 60;

    static ReplayParseResult Parse(std::string_view text);
    // A name a replay may carry for a data file: a plain file name, never a path.
    static bool ValidFileName(std::string_view name);
    // What a recording's `rules` line may name: one word of letters, digits, '.', '_' and '-'.
    static bool ValidRulesVersion(std::string_view version);

    explicit InputReplayer(ReplayRecord replay) : replay_(std::move(replay)) {}

    // Puts the next frame's touches (or none) into `input`.
    void Frame(Input& input);
    bool done() const { return frame_ >= replay_.Length(); }
    uint64_t frames() const { return frame_; }
    const ReplayRecord& replay() const { return replay_; }

private:
    ReplayRecord replay_;
    uint64_t frame_ = 0;
    size_t next_ = 0;
};

}  // namespace zarvik
