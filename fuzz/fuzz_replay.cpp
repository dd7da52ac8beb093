// The replay reader takes any text: a replay it can play back, or the first bad line, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/headless/InputReplayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = zarvik::InputReplayer::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.replay.has_value() == !r.error.empty()) std::abort();
    if (!r.replay) return 0;
    const zarvik::ReplayRecord& record = *r.replay;
    // What playback relies on: touch frames in order, one or two touches each, data files by plain name.
    for (size_t i = 0; i < record.frames.size(); ++i) {
        const auto& f = record.frames[i];
        if (i > 0 && f.frame <= record.frames[i - 1].frame) std::abort();
        if (f.touches.empty() || f.touches.size() > 2) std::abort();
        if (f.frame >= record.Length()) std::abort();
    }
    for (const auto& file : record.start.files)
        if (!zarvik::InputReplayer::ValidFileName(file.name)) std::abort();
    // Play a short recording through, as --replay does, frame by frame.
    if (record.Length() <= 20000) {
        zarvik::InputReplayer player(record);
        zarvik::Input input;
        uint64_t delivered = 0;
        while (!player.done()) {
            player.Frame(input);
            delivered += static_cast<uint64_t>(input.touchCount > 0);
        }
        if (delivered != record.frames.size()) std::abort();
    }
    return 0;
}
