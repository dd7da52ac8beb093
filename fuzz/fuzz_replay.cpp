// The replay reader takes any text: a replay it can play back, or the first bad line, never a
// crash. A replay it takes is played as --replay plays one, for up to kPlayedFrames frames: its
// preferences, its clock (a daily start on it), the data files it carries (a damaged or foreign
// save among them, continued), its touches on the real scene; the final dump must be JSON.
//
// A first line "!unreadable NAME..." is the harness's own, not the format's: each data file named
// there stands in the directory but cannot be opened (a link to itself, which no one can open,
// root included), as another user's file is to a player.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ReplaySession.h"
#include "platform/LocalGamesService.h"
#include "platform/ScratchDirectory.h"
#include "platform/TextWords.h"
#include "platform/headless/InputReplayer.h"
#include "save/SaveManager.h"
#include "scenes/GameDump.h"
#include "ui/RunHistory.h"

namespace {

constexpr uint64_t kPlayedFrames = 1200;  // twenty seconds of play: a continue, a turn or two

// Checks what playback relies on: touch frames in order, one or two touches each, data files by
// plain name; and plays a short recording through the replayer alone, frame by frame.
void CheckRecord(const zarvik::ReplayRecord& record) {
    for (size_t i = 0; i < record.frames.size(); ++i) {
        const auto& f = record.frames[i];
        if (i > 0 && f.frame <= record.frames[i - 1].frame) std::abort();
        if (f.touches.empty() || f.touches.size() > 2) std::abort();
        if (f.frame >= record.Length()) std::abort();
    }
    for (const auto& file : record.start.files)
        if (!zarvik::InputReplayer::ValidFileName(file.name)) std::abort();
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
}

bool IsDataFile(std::string_view name) {
    const std::string save = zarvik::SaveManager::kFileName;
    for (const std::string& f :
         {std::string("prefs.txt"), save, save + zarvik::SaveManager::kBackupSuffix,
          std::string(zarvik::RunHistory::kFileName), std::string(zarvik::LocalGamesService::kFileName)})
        if (name == f) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> unreadable;
    if (text.starts_with("!unreadable")) {
        const size_t end = text.find('\n');
        const auto words = zarvik::SplitWords(text.substr(0, end));
        for (size_t i = 1; i < words.size(); ++i)
            if (IsDataFile(words[i])) unreadable.emplace_back(words[i]);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    auto r = zarvik::InputReplayer::Parse(text);
    if (r.replay.has_value() == !r.error.empty()) std::abort();
    if (!r.replay) return 0;
    CheckRecord(*r.replay);

    zarvik::ScratchDirectory scratch("fuzz-replay");
    if (scratch.path().empty()) return 0;
    for (const std::string& name : unreadable) {
        std::error_code ec;
        std::filesystem::create_symlink(name, scratch.path() / name, ec);  // a link to itself
    }
    const uint64_t frames = std::min(r.replay->Length(), kPlayedFrames);
    zarvik::ReplaySession replay(std::move(*r.replay), scratch.path());
    if (!replay.ready()) return 0;  // --replay refuses it (a data file of no known name)
    replay.driver().Frames(frames);
    // Throws, and so fails, on any text in it that is not UTF-8.
    const std::string dump = zarvik::GameDump::Text(replay.world());
    if (nlohmann::json::parse(dump, nullptr, false).is_discarded()) std::abort();
    return 0;
}
