/*
 * Turns claims and verdicts into lines of text and back. The writers put out their fields in a
 * fixed order and the readers demand that same order, so a field added to one side must go into
 * the other at the same place. ReadClaim pulls from a stream and checks each bound before it
 * stores anything, while ReadVerdict splits a text that is already whole in memory. Both fill in
 * their result's value as the last step, so a failed read hands back an error and no half-read
 * value.
 */
#include "server/verify/ClaimCodec.h"

#include <charconv>
#include <vector>

namespace zarvik::server {

namespace {

// The format's number is part of the text and the line is compared whole, so a reader refuses a
// claim headed with another number.
constexpr std::string_view kClaimMagic = "zarvik-claim 1";
constexpr std::string_view kVerdictMagic = "zarvik-verdict 1";
// No line of a claim but a recording's bytes is longer: a word and a number, or a rules version.
constexpr size_t kMaxClaimLine = 256;

// Reads the whole word as a number or gives none: "12x" stops before its end, a value past T's
// range sets `ec`, and "-1" does not read as an unsigned T. Leading blanks and a plus sign are
// refused too, as from_chars skips neither.
template <typename T>
std::optional<T> Number(std::string_view w) {
    T v{};
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size()) return std::nullopt;
    return v;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and count as control
// characters, which would spoil UTF-8 text.
bool Control(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// A text on one line: control characters (line ends among them) become blanks, and a text past
// the bound is cut.
std::string OneLine(std::string_view text, size_t limit) {
    std::string out(text.substr(0, limit));
    for (char& c : out)
        if (Control(c)) c = ' ';
    return out;
}

// The value of a "word value" line, when the line starts with that word.
std::optional<std::string_view> Value(std::string_view line, std::string_view word) {
    // The length is tested first so that the character after the word exists. That character must
    // be a blank: "scores 5" is no "score" line. "rules " gives an empty value, "rules" alone
    // gives none.
    if (line.size() < word.size() + 1 || line.substr(0, word.size()) != word || line[word.size()] != ' ')
        return std::nullopt;
    return line.substr(word.size() + 1);
}

// Reads one line of at most `limit` characters (without its line end); none at the end of the
// input, or for a longer line.
std::optional<std::string> ReadLine(std::istream& in, size_t limit, bool& tooLong) {
    std::string line;
    tooLong = false;
    for (;;) {
        const int c = in.get();
        // Characters read before the input ended are dropped: a line without its line end counts
        // as cut short.
        if (c == std::char_traits<char>::eof()) return std::nullopt;
        if (c == '\n') return line;
        // Tested before the character is added, so with a limit of 256 a line of exactly 256
        // characters still passes when its line end comes next, and the 257th character sets
        // `tooLong`.
        if (line.size() == limit) {
            tooLong = true;
            return std::nullopt;
        }
        line += static_cast<char>(c);
    }
}

}  // namespace

std::string ClaimCodec::WriteClaim(const RunClaim& claim) {
    std::string out;
    out += kClaimMagic;
    // The 6 is the length of "rules ", so the whole line stays within the kMaxClaimLine that
    // ReadLine accepts.
    out += "\nrules " + OneLine(claim.rulesVersion, kMaxClaimLine - 6) + "\n";
    if (claim.seed) out += "seed " + std::to_string(*claim.seed) + "\n";
    out += "score " + std::to_string(claim.score) + "\n";
    out += "level " + std::to_string(claim.level) + "\n";
    out += "frames " + std::to_string(claim.frames) + "\n";
    for (const std::string& r : claim.recordings) {
        // The count covers the recording's own bytes and not the line end added after them. A
        // recording may therefore hold line ends, or even a line "end", without confusing the
        // reader.
        out += "recording " + std::to_string(r.size()) + "\n";
        out += r;
        out += '\n';
    }
    out += "end\n";
    return out;
}

ClaimCodec::ClaimRead ClaimCodec::ReadClaim(std::istream& in) {
    ClaimRead result;
    RunClaim claim;
    // Counts calls of next(), not line ends in the input: those inside a recording's bytes are
    // read past it and do not add to the number in an error.
    int lineNo = 0;
    bool tooLong = false;
    auto fail = [&](const std::string& why) {
        result.error = "claim line " + std::to_string(lineNo) + ": " + why;
        return result;
    };
    auto next = [&]() {
        ++lineNo;
        return ReadLine(in, kMaxClaimLine, tooLong);
    };
    // Relies on `tooLong` as the latest next() left it, so it must be called before another line
    // is read.
    auto missing = [&](const char* what) {
        return fail(tooLong ? std::string("a line longer than ") + std::to_string(kMaxClaimLine) + " characters"
                            : std::string("the claim ends before its ") + what);
    };

    auto line = next();
    if (!line || *line != kClaimMagic)
        return line || tooLong ? fail("not a claim (it must start with \"zarvik-claim 1\")") : missing("first line");
    line = next();
    auto rules = line ? Value(*line, "rules") : std::nullopt;
    if (!rules) return line ? fail("the rules line must come second") : missing("rules line");
    for (char c : *rules)
        if (Control(c)) return fail("a rules version is printable");
    claim.rulesVersion = std::string(*rules);

    line = next();
    if (!line) return missing("score");
    // The seed line is optional, and its word alone tells whether it is there. When it is not,
    // `line` already holds the score line and no further line is read. A seed of 0 is a value,
    // different from no seed.
    if (auto seed = Value(*line, "seed")) {
        auto v = Number<uint64_t>(*seed);
        if (!v) return fail("a seed is a whole number from 0 to 18446744073709551615");
        claim.seed = *v;
        line = next();
        if (!line) return missing("score");
    }
    auto score = Value(*line, "score");
    auto scoreValue = score ? Number<int64_t>(*score) : std::nullopt;
    if (!scoreValue) return fail("a score line is \"score N\"");
    claim.score = *scoreValue;

    line = next();
    auto level = line ? Value(*line, "level") : std::nullopt;
    auto levelValue = level ? Number<int32_t>(*level) : std::nullopt;
    if (!levelValue) return line ? fail("a level line is \"level N\"") : missing("level");
    claim.level = *levelValue;

    line = next();
    auto frames = line ? Value(*line, "frames") : std::nullopt;
    auto framesValue = frames ? Number<int64_t>(*frames) : std::nullopt;
    if (!framesValue) return line ? fail("a frames line is \"frames N\"") : missing("frames");
    claim.frames = *framesValue;

    size_t bytes = 0;
    for (;;) {
        line = next();
        if (!line) return missing("end line");
        if (*line == "end") break;
        auto size = Value(*line, "recording");
        auto n = size ? Number<uint64_t>(*size) : std::nullopt;
        if (!n) return fail("expected \"recording BYTES\" or \"end\"");
        if (claim.recordings.size() == RunClaim::kMaxRecordings)
            return fail("more than " + std::to_string(RunClaim::kMaxRecordings) + " recordings");
        // Compares with the room that is left instead of adding first: a count near 2^64 would
        // wrap the sum round to a small number and pass. `bytes` never exceeds the bound, so the
        // subtraction cannot go below zero. The test must stay ahead of the string below, which
        // allocates as many bytes as the claim asks for.
        if (*n > RunClaim::kMaxRecordingBytes - bytes)
            return fail("the recordings are longer than " + std::to_string(RunClaim::kMaxRecordingBytes) +
                        " bytes in all");
        bytes += static_cast<size_t>(*n);
        std::string text(static_cast<size_t>(*n), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // The line end after the bytes is checked as well, so a count that is too small fails here
        // and not as a strange next line. A recording of 0 bytes still needs it.
        if (static_cast<size_t>(in.gcount()) != text.size() || in.get() != '\n')
            return fail("recording " + std::to_string(claim.recordings.size() + 1) + " is cut short");
        claim.recordings.push_back(std::move(text));
    }
    // On a pipe or socket this waits until the sender closes its side, which ChildVerifier::Verify
    // does with a shutdown once the claim is sent.
    if (in.peek() != std::char_traits<char>::eof()) return fail("something follows the end line");
    result.claim = std::move(claim);
    return result;
}

std::string ClaimCodec::WriteVerdict(const Verdict& v) {
    std::string out;
    out += kVerdictMagic;
    out += "\noutcome ";
    // Verified wins when both flags are set, and neither flag means rejected.
    out += v.verified ? "verified" : v.retry ? "retry" : "rejected";
    out += "\nscore " + std::to_string(v.score);
    out += "\nlevel " + std::to_string(v.level);
    out += "\nturn-cycles " + std::to_string(v.turnCycles);
    out += "\nframes " + std::to_string(v.frames);
    // Reason and detail are cut to 4096 bytes each, so with the short number lines the text stays
    // far below the 65536 bytes ReadVerdict accepts. Turning line ends into blanks keeps the line
    // count at nine.
    out += "\nreason " + OneLine(v.reason, kMaxTextLine);
    out += "\ndetail " + OneLine(v.detail, kMaxTextLine);
    out += "\nend\n";
    return out;
}

ClaimCodec::VerdictRead ClaimCodec::ReadVerdict(std::string_view text) {
    VerdictRead result;
    if (text.size() > kMaxVerdictBytes) {
        result.error = "the verdict is longer than " + std::to_string(kMaxVerdictBytes) + " bytes";
        return result;
    }
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            result.error = "the verdict's last line has no line end (it was cut short)";
            return result;
        }
        // The lines are views into the caller's text; what is kept of them is copied into strings
        // at the end.
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    constexpr size_t kLines = 9;
    // The count is tested first, which makes the indexes here and below valid. A blank line counts
    // as a line and so spoils the verdict.
    if (lines.size() != kLines || lines[0] != kVerdictMagic || lines[kLines - 1] != "end") {
        result.error = "not a verdict (it must be \"zarvik-verdict 1\", seven fields and \"end\")";
        return result;
    }
    Verdict v;
    auto outcome = Value(lines[1], "outcome");
    auto score = Value(lines[2], "score");
    auto level = Value(lines[3], "level");
    auto cycles = Value(lines[4], "turn-cycles");
    auto frames = Value(lines[5], "frames");
    // WriteVerdict leaves a blank after the word even when the text is empty. The bare word, which
    // Value would refuse, is taken as an empty text too.
    auto reason = lines[6] == "reason" ? std::optional<std::string_view>("") : Value(lines[6], "reason");
    auto detail = lines[7] == "detail" ? std::optional<std::string_view>("") : Value(lines[7], "detail");
    auto scoreValue = score ? Number<int64_t>(*score) : std::nullopt;
    auto levelValue = level ? Number<int32_t>(*level) : std::nullopt;
    auto cyclesValue = cycles ? Number<int64_t>(*cycles) : std::nullopt;
    auto framesValue = frames ? Number<int64_t>(*frames) : std::nullopt;
    auto printable = [](std::optional<std::string_view> t) {
        if (!t) return false;
        for (char c : *t)
            if (Control(c)) return false;
        return true;
    };
    if (!outcome || (*outcome != "verified" && *outcome != "rejected" && *outcome != "retry") || !scoreValue ||
        !levelValue || !cyclesValue || !framesValue || !printable(reason) || !printable(detail)) {
        result.error = "a verdict field does not read";
        return result;
    }
    // A rejected outcome leaves both flags false.
    v.verified = *outcome == "verified";
    v.retry = *outcome == "retry";
    v.score = *scoreValue;
    v.level = *levelValue;
    v.turnCycles = *cyclesValue;
    v.frames = *framesValue;
    v.reason = std::string(*reason);
    v.detail = std::string(*detail);
    result.verdict = std::move(v);
    return result;
}

}  // namespace zarvik::server
