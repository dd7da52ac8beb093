/*
 * Reads a recorded game back and hands its touches out frame by frame. Parse checks the text line
 * by line: the header first, then the start state, then the frames in rising order, then perhaps
 * an end line; the first line that breaks a rule ends it with an error. Frame then walks the
 * parsed record with two positions, the frame now being played and the next recorded frame with
 * touches. That walk does no checks of its own and relies on the order and the touch limit that
 * Parse enforces.
 */
#include "platform/headless/InputReplayer.h"

#include <charconv>
#include <cmath>
#include <set>

#include "platform/LocalDate.h"
#include "platform/PrefStore.h"
#include "platform/TextWords.h"

namespace zarvik {

namespace {

// Takes a word only if all of it is a number that fits T: "12x", an empty word and an overflow
// give nullopt, and so does "-1" for an unsigned T.
template <typename T>
std::optional<T> Number(std::string_view w) {
    T v{};
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size()) return std::nullopt;
    return v;
}

// A screen point in logical pixels: a window is at most 16384 across, and a finger dragged out of
// it stays near it. A point a million pixels away is no recording's, and one far past that would
// leave the range of the board's cells when the game turns it into one.
constexpr float kMaxCoordinate = 1e6f;

std::optional<float> Coordinate(std::string_view w) {
    // The text may spell "inf" or "nan", which from_chars accepts, so a finite test is needed
    // beside the range.
    auto v = Number<float>(w);
    if (!v || !std::isfinite(*v) || std::abs(*v) >= kMaxCoordinate) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make a byte, high half first: "4f" gives 4 * 16 + 15 = 79. An odd number of digits or
// a character that is no digit refuses the whole word.
std::optional<std::vector<uint8_t>> Hex(std::string_view w) {
    if (w.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(w.size() / 2);
    for (size_t i = 0; i < w.size(); i += 2) {
        int hi = HexDigit(w[i]), lo = HexDigit(w[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string TooLong(uint64_t frame) {
    return "frame " + std::to_string(frame) + " is past the longest replay (" +
           std::to_string(InputReplayer::kMaxFrames) + " frames, ten hours at 60 a second)";
}

}  // namespace

// With "end 5000" the length is 5000. Without an end line a last touch in frame 121 gives 122,
// since frames count from 0; a record with neither has length 0.
uint64_t ReplayRecord::Length() const {
    if (end) return *end;
    return frames.empty() ? 0 : frames.back().frame + 1;
}

namespace {
// True for an empty word as well, so both callers test for that themselves.
bool PlainWord(std::string_view w) {
    for (char c : w) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

bool InputReplayer::ValidFileName(std::string_view name) {
    // PlainWord lets neither '/' nor '\' nor ':' through, and the test of the first character
    // refuses "." and ".." as well as hidden names.
    return !name.empty() && name.size() <= 100 && name.front() != '.' && PlainWord(name);
}

bool InputReplayer::ValidRulesVersion(std::string_view version) {
    return !version.empty() && version.size() <= 32 && PlainWord(version);
}

// Lines of the start state may come in any order among themselves, but all before the first frame.
// The record is built in a local and moved into the result at the end, so a failed parse returns
// an error and no half-read replay.
ReplayParseResult InputReplayer::Parse(std::string_view text) {
    ReplayParseResult result;
    ReplayRecord r;
    bool sawHeader = false, sawPrefs = false;
    std::set<std::string, std::less<>> fileNames;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        return result;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A last line without a newline is still read; setting pos to the end of the text then
        // stops the loop.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        auto w = SplitWords(line);  // a Windows line end is a blank to it
        if (w.empty()) continue;
        if (!sawHeader) {
            if (w[0] != InputRecorder::kMagic) return fail("not a replay (it must start with \"zarvik-replay\")");
            // The version is judged before the rest of the header, so a replay in another format
            // is reported as such and not as a malformed first line.
            auto version = w.size() > 1 ? Number<int>(w[1]) : std::nullopt;
            if (!version || *version != InputRecorder::kVersion)
                return fail("replay format " + std::string(w.size() > 1 ? w[1] : "(none)") + " is not known (this is format " +
                            std::to_string(InputRecorder::kVersion) + ")");
            auto seed = w.size() == 4 && w[2] == "seed" ? Number<uint64_t>(w[3]) : std::nullopt;
            if (!seed) return fail("the first line must be \"zarvik-replay 1 seed S\"");
            r.start.seed = *seed;
            sawHeader = true;
            continue;
        }
        // Placed before the line kinds are told apart, so it covers them all, a second end line
        // included. Blank lines after the end are still fine.
        if (r.end) return fail("nothing may follow the end line");
        if (w[0] == "prefs") {
            if (sawPrefs) return fail("a second prefs line");
            if (!r.frames.empty()) return fail("the prefs line must come before the first frame");
            for (size_t i = 1; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                // Without a '=' the key becomes empty and the value stays unset, so one test below
                // refuses "Intro", "=1" and "Intro=" alike, while "Intro=1" gives key "Intro" and
                // value 1.
                std::string key(w[i].substr(0, eq == std::string_view::npos ? 0 : eq));
                auto value = eq == std::string_view::npos ? std::nullopt : Number<int32_t>(w[i].substr(eq + 1));
                if (key.empty() || !PrefStore::ValidKey(key) || !value)
                    return fail("bad preference '" + std::string(w[i]) + "' (Key=integer)");
                if (!r.start.prefs.emplace(key, *value).second) return fail("preference " + key + " given twice");
            }
            sawPrefs = true;
        } else if (w[0] == "rules") {
            if (w.size() != 2 || !ValidRulesVersion(w[1]))
                return fail("a rules line is \"rules VERSION\" (one word of letters, digits, '.', '_' and '-')");
            if (!r.frames.empty()) return fail("the rules line must come before the first frame");
            // ValidRulesVersion refuses an empty word, so a non-empty string here means that a
            // rules line was already read.
            if (!r.start.rules.empty()) return fail("a second rules line");
            r.start.rules = std::string(w[1]);
        } else if (w[0] == "clock") {
            auto t = w.size() == 2 ? Number<int64_t>(w[1]) : std::nullopt;
            if (!t) return fail("a clock line is \"clock SECONDS\"");
            // The game would find no day on it: no daily seed, no date for the history.
            if (!LocalDate::At(static_cast<std::time_t>(*t)))
                return fail("the clock " + std::string(w[1]) + " is outside the years 1 to 9999");
            if (!r.frames.empty()) return fail("the clock line must come before the first frame");
            if (r.start.clock) return fail("a second clock line");
            r.start.clock = *t;
        } else if (w[0] == "nosave") {
            if (w.size() != 1) return fail("a nosave line has nothing after the word");
            if (!r.frames.empty()) return fail("the nosave line must come before the first frame");
            // saving starts as true and is changed nowhere else in Parse, so false marks an
            // earlier nosave line.
            if (!r.start.saving) return fail("a second nosave line");
            r.start.saving = false;
        } else if (w[0] == "file") {
            if (!r.frames.empty()) return fail("file lines must come before the first frame");
            if (w.size() < 2 || w.size() > 3) return fail("a file line is \"file NAME HEXBYTES\"");
            if (!ValidFileName(w[1])) return fail("bad file name '" + std::string(w[1]) + "' (a plain file name)");
            if (!fileNames.insert(std::string(w[1])).second) return fail("file " + std::string(w[1]) + " given twice");
            // The recorder writes an empty file as a name with no digits after it. That splits
            // into two words and must come back as zero bytes, not as an error.
            auto bytes = w.size() == 3 ? Hex(w[2]) : std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{});
            if (!bytes) return fail("the bytes of " + std::string(w[1]) + " are not hexadecimal pairs");
            r.start.files.push_back({std::string(w[1]), std::move(*bytes)});
        } else if (w[0] == "end") {
            auto n = w.size() == 2 ? Number<uint64_t>(w[1]) : std::nullopt;
            if (!n) return fail("an end line is \"end FRAMES\"");
            // An end is a count, so it may equal kMaxFrames (2,160,000). A frame number counts
            // from 0 and must stay below it, hence the >= in the frame case.
            if (*n > kMaxFrames) return fail(TooLong(*n));
            // The last touch must lie inside the count: after a touch in frame 121 the end must be
            // at least 122.
            if (!r.frames.empty() && *n <= r.frames.back().frame)
                return fail("the end (" + std::to_string(*n) + " frames) comes before the last touch");
            r.end = *n;
        } else {
            // Whatever is no known word must be a frame number, so a misspelt keyword ends up here
            // as an unknown line.
            auto frame = Number<uint64_t>(w[0]);
            if (!frame) return fail("unknown line '" + std::string(w[0]) + "'");
            if (*frame >= kMaxFrames) return fail(TooLong(*frame));
            // Strictly rising numbers are what Frame needs: it looks at the next recorded frame
            // alone, so one out of order would never match and would hold back all that follow.
            if (!r.frames.empty() && *frame <= r.frames.back().frame)
                return fail("frame " + std::to_string(*frame) + " does not come after frame " +
                            std::to_string(r.frames.back().frame));
            // One word for the frame and three per touch: "120 began 270 480.5" has four words and
            // one touch, and seven words make two. The upper limit is the size of Input's own
            // array, so Frame can copy without a bound check.
            const size_t touches = (w.size() - 1) / 3;
            if (w.size() < 4 || (w.size() - 1) % 3 != 0 || touches > Input{}.touches.size())
                return fail("a frame line is \"FRAME PHASE X Y\" with one or two touches");
            ReplayRecord::Frame f;
            f.frame = *frame;
            for (size_t t = 0; t < touches; ++t) {
                // Touch t starts at word 1 + 3 * t, so the second one has its phase in w[4] and
                // its point in w[5] and w[6].
                auto phase = InputRecorder::PhaseFromName(w[1 + 3 * t]);
                if (!phase) return fail("unknown touch phase '" + std::string(w[1 + 3 * t]) + "'");
                auto x = Coordinate(w[2 + 3 * t]), y = Coordinate(w[3 + 3 * t]);
                if (!x || !y)
                    return fail("a touch's screen point must be two numbers between -1000000 and 1000000");
                f.touches.push_back(Touch{*phase, Vec2{*x, *y}});
            }
            r.frames.push_back(std::move(f));
        }
    }
    if (!sawHeader) {
        lineNo = 1;
        return fail("not a replay (the file is empty)");
    }
    result.replay = std::move(r);
    return result;
}

// Call it once per game frame, as its own count decides when a touch is due. With touches recorded
// for frames 120 and 121, the first 120 calls give an empty input and the next two give the
// touches.
void InputReplayer::Frame(Input& input) {
    // Cleared before the done test, so touches of the frame before do not linger, neither in a
    // quiet frame nor after the replay has ended.
    input.Clear();
    if (done()) return;
    if (next_ < replay_.frames.size() && replay_.frames[next_].frame == frame_) {
        const auto& touches = replay_.frames[next_].touches;
        input.touchCount = static_cast<int>(touches.size());
        for (size_t i = 0; i < touches.size(); ++i) input.touches[i] = touches[i];
        ++next_;
    }
    // Advances in quiet frames too, but not once done, so frames() stops at the replay's length
    // even if the caller plays on.
    ++frame_;
}

}  // namespace zarvik
