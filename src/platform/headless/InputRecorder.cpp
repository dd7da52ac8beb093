/*
 * Writes a replay as text while a game runs. Capture gathers the starting state, a constructor
 * writes it as the head of the replay, Frame adds a line for a frame that has touches, and Finish
 * closes with the frame count. The first write error is kept in error_, and from then on Frame and
 * Finish write nothing. InputReplayer reads this format back, so a change to a line here needs the
 * same change in its Parse.
 */
#include "platform/headless/InputRecorder.h"

#include <array>
#include <charconv>
#include <ctime>

#include "core/RulesVersion.h"
#include "platform/AtomicFile.h"

namespace zarvik {

namespace {
// One table serves both directions, PhaseName when writing and PhaseFromName when reading, so the
// two cannot drift apart. Changing a word here makes existing replays unreadable.
constexpr std::array<std::pair<TouchPhase, std::string_view>, 5> kPhases{{
    {TouchPhase::Began, "began"},
    {TouchPhase::Moved, "moved"},
    {TouchPhase::Stationary, "stationary"},
    {TouchPhase::Ended, "ended"},
    {TouchPhase::Cancelled, "cancelled"},
}};
}  // namespace

ReplayStart ReplayStart::Capture(uint64_t seed, const PrefStore::Values& prefs, const std::filesystem::path& dataDir,
                                 const std::vector<std::string>& fileNames) {
    ReplayStart s;
    s.seed = seed;
    s.prefs.insert(prefs.begin(), prefs.end());
    s.saving = !dataDir.empty();
    s.clock = static_cast<int64_t>(std::time(nullptr));
    s.rules = std::string(kRulesVersion);
    // The seed, preferences, clock and rules are set before this return, so a game without saving
    // still records them and lacks just the files.
    if (!s.saving) return s;
    for (const std::string& name : fileNames) {
        std::error_code ec;
        // The error_code form does not throw; a name that is absent or not a regular file is
        // skipped, so a first game simply carries no saved file.
        if (!std::filesystem::is_regular_file(dataDir / name, ec)) continue;
        if (auto bytes = AtomicFile::ReadAll(dataDir / name)) s.files.push_back({name, std::move(*bytes)});
    }
    return s;
}

std::string_view InputRecorder::PhaseName(TouchPhase phase) {
    for (auto& [p, name] : kPhases)
        if (p == phase) return name;
    return "began";
}

std::optional<TouchPhase> InputRecorder::PhaseFromName(std::string_view name) {
    for (auto& [p, n] : kPhases)
        if (n == name) return p;
    return std::nullopt;
}

// to_chars ignores the locale, so the decimal sign is always a point. 270.0f becomes "270" and
// 271.25f stays "271.25".
std::string InputRecorder::FormatFloat(float v) {
    std::array<char, 32> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

InputRecorder::InputRecorder(std::ostream& out, const ReplayStart& start) : out_(&out) { WriteStart(start); }

// out_ points at the recorder's own file_, which is one reason why copying is deleted in the
// header.
InputRecorder::InputRecorder(const std::filesystem::path& file, const ReplayStart& start)
    : file_(file, std::ios::binary | std::ios::trunc), out_(&file_), path_(file.string()) {
    if (!file_) {
        error_ = "cannot write the replay to " + path_;
        return;
    }
    WriteStart(start);
}

InputRecorder::~InputRecorder() { Finish(); }

void InputRecorder::WriteStart(const ReplayStart& start) {
    std::ostream& o = *out_;
    o << kMagic << ' ' << kVersion << " seed " << start.seed << '\n';
    if (!start.rules.empty()) o << "rules " << start.rules << '\n';
    o << "prefs";
    for (auto& [key, value] : start.prefs) o << ' ' << key << '=' << value;
    o << '\n';
    if (!start.saving) o << "nosave\n";
    if (start.clock) o << "clock " << *start.clock << '\n';
    static constexpr char kHex[] = "0123456789abcdef";
    for (const ReplayStart::DataFile& f : start.files) {
        std::string hex;
        hex.reserve(f.bytes.size() * 2);
        for (uint8_t b : f.bytes) {
            // The high half goes first: 0x4f becomes "4f". The replayer joins the pairs in the
            // same order.
            hex += kHex[b >> 4];
            hex += kHex[b & 0xF];
        }
        o << "file " << f.name << ' ' << hex << '\n';
    }
    o.flush();
    Check();
}

void InputRecorder::Frame(const Input& input) {
    if (finished_ || !error_.empty()) return;
    // Counted before the touch test, so quiet frames advance the number too. The first frame is 0,
    // and after the frame numbered 120 frames_ is 121.
    const uint64_t frame = frames_++;
    if (input.touchCount <= 0) return;
    std::string line = std::to_string(frame);
    const int n = std::min(input.touchCount, static_cast<int>(input.touches.size()));
    for (int i = 0; i < n; ++i) {
        const Touch& t = input.GetTouch(i);
        line += ' ';
        line += PhaseName(t.phase);
        line += ' ' + FormatFloat(t.position.x) + ' ' + FormatFloat(t.position.y);
    }
    // Flushed at once: a run that dies in the next frame still leaves this input on disk.
    *out_ << line << '\n' << std::flush;
    Check();
}

void InputRecorder::Finish() {
    if (finished_) return;
    // Set before writing, so the destructor's call after an explicit Finish adds no second end
    // line.
    finished_ = true;
    if (!error_.empty()) return;
    *out_ << "end " << frames_ << '\n' << std::flush;
    Check();
}

void InputRecorder::Check() {
    // Keeps the first failure and does not overwrite it. It runs after a flush, because a full
    // disk may not show until the buffered text is really written.
    if (error_.empty() && !*out_) error_ = "cannot write the replay" + (path_.empty() ? std::string() : " to " + path_);
}

}  // namespace zarvik
