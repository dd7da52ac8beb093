/*
 * Judges a submitted run in two passes. The first parses every recording and checks its rules,
 * seed, preferences, files and length, stopping at the first fault. The second plays the
 * recordings in order, handing the files each one left to the comparison with the next one's
 * start, and adds up turn cycles. The last recording supplies the score and level, which are then
 * compared with the claim. A fault in the run gives a rejection, while a recording that could not
 * be loaded or read back gives a retry.
 */
#include "server/verify/RunVerifier.h"

#include <algorithm>

#include "app/ReplaySession.h"
#include "core/RulesVersion.h"
#include "platform/headless/InputReplayer.h"
#include "server/verify/LinkReplay.h"
#include "server/verify/RankedStart.h"

namespace zarvik::server {

namespace {

// What the player reads when his run does not count.
constexpr const char* kDamaged = "The run's recording is damaged";
constexpr const char* kOtherRules = "This run was played under other rules than the board's: update the game";
constexpr const char* kTooLong = "The run is longer than four hours of play";
constexpr const char* kTooLarge = "The run's recordings are too large";
constexpr const char* kWrongSeed = "This run was not played on the board's levels";
constexpr const char* kNotFresh = "A ranked run starts as a new game on level 1, with nothing carried over";
constexpr const char* kBrokenChain = "The run's recordings do not follow on from each other";
constexpr const char* kNotEnded = "The run's recordings stop before the run ended";
constexpr const char* kWrongClaim = "The run's score, level or length is not what its replay gives";
constexpr const char* kUnplayable = "The run could not be replayed";

// Leaves both flags false, which is what marks a rejection, and the numbers at zero even when some
// recordings were already played.
Verdict Rejected(const char* reason, std::string detail) {
    Verdict v;
    v.reason = reason;
    v.detail = std::move(detail);
    return v;
}

// Counts from one for the log: i = 1 of n = 3 gives "recording 2 of 3", and a lone recording gets
// no number.
std::string Which(size_t i, size_t n) {
    return n == 1 ? "the recording" : "recording " + std::to_string(i + 1) + " of " + std::to_string(n);
}

}  // namespace

RunVerifier::RunVerifier(std::filesystem::path scratchRoot) : scratchRoot_(std::move(scratchRoot)) {}

Verdict RunVerifier::Verify(const RunClaim& claim) const {
    const size_t n = claim.recordings.size();
    // Without this test an empty claim would skip both loops, and one claiming zero score, level
    // and frames would match the untouched verdict and be verified.
    if (n == 0) return Rejected(kDamaged, "the claim has no recording");
    if (n > RunClaim::kMaxRecordings)
        return Rejected(kTooLarge,
                        std::to_string(n) + " recordings, more than " + std::to_string(RunClaim::kMaxRecordings));
    // The bound is on all the texts together and is tested before any of them is parsed.
    size_t bytes = 0;
    for (const std::string& r : claim.recordings) bytes += r.size();
    if (bytes > RunClaim::kMaxRecordingBytes)
        return Rejected(kTooLarge, std::to_string(bytes) + " bytes of recordings, more than " +
                                       std::to_string(RunClaim::kMaxRecordingBytes));
    // From here on the claim's version and this build's are the same, so the recordings can be
    // compared with either.
    if (claim.rulesVersion != kRulesVersion)
        return Rejected(kOtherRules, "the board plays rules version '" + claim.rulesVersion +
                                         "', which this verifier does not hold (it plays '" +
                                         std::string(kRulesVersion) + "')");

    // Every recording read and checked before any is played: a chain that cannot stand costs no replay.
    std::vector<ReplayRecord> links;
    uint64_t frames = 0;
    for (size_t i = 0; i < n; ++i) {
        auto parsed = InputReplayer::Parse(claim.recordings[i]);
        if (!parsed.replay) return Rejected(kDamaged, Which(i, n) + ": " + parsed.error);
        const ReplayStart& start = parsed.replay->start;
        if (start.rules != kRulesVersion)
            return Rejected(kOtherRules, Which(i, n) + " names rules version '" +
                                             (start.rules.empty() ? "(none)" : start.rules) + "', the board's is '" +
                                             claim.rulesVersion + "'");
        if (claim.seed && start.seed != *claim.seed)
            return Rejected(kWrongSeed, Which(i, n) + " has seed " + std::to_string(start.seed) + ", the board's is " +
                                            std::to_string(*claim.seed));
        if (!start.saving) return Rejected(kNotFresh, Which(i, n) + " was played without saving (nosave)");
        // Every recording but the first counts as a continuation, so only those may have a saved
        // game on offer.
        if (auto problem = RankedStart::PrefsProblem(start.prefs, i > 0))
            return Rejected(kNotFresh, Which(i, n) + ": " + *problem);
        if (auto unknown = ReplaySession::UnknownDataFile(start))
            return Rejected(kDamaged, Which(i, n) + ": " + *unknown);
        // This test and the next are a pair: the first recording must carry no files, and each
        // later one must carry some.
        if (i == 0 && !start.files.empty())
            return Rejected(kNotFresh, Which(i, n) + " starts with the file " + start.files.front().name);
        if (i > 0 && start.files.empty())
            return Rejected(kBrokenChain, Which(i, n) + " carries no saved game to continue");
        frames += parsed.replay->Length();
        // Tested after each addition, so parsing stops at the recording that crosses the bound.
        // Exactly 864000 frames still pass.
        if (frames > RunClaim::kMaxFrames)
            return Rejected(kTooLong,
                            "more than " + std::to_string(RunClaim::kMaxFrames) + " frames by " + Which(i, n));
        // Has to be the last step, as `start` refers into the replay moved away here.
        links.push_back(std::move(*parsed.replay));
    }

    Verdict v;
    v.frames = static_cast<int64_t>(frames);
    std::vector<ReplayStart::DataFile> left;
    uint64_t played = frames;  // and the frames recordings cut short play on, within the same bound
    for (size_t i = 0; i < n; ++i) {
        // The carried files must be compared before Play below, which takes this link by move.
        if (i > 0)
            if (auto differ = LinkReplay::FilesDiffer(left, links[i].start.files))
                return Rejected(kBrokenChain, Which(i, n) + ": " + *differ);
        // Points into `links`, which must not grow or be reordered while the recordings are
        // played. The next link is still whole, since only links up to the current one have been
        // moved from.
        const auto* next = i + 1 < n ? &links[i + 1].start.files : nullptr;
        // `played` stays within kMaxFrames, so the subtraction cannot wrap. With 850000 frames
        // recorded, a recording cut short gets 14000 more rather than the full 36000, and what it
        // uses is taken from the later ones' share.
        const uint64_t afterwards = std::min(LinkReplay::kCutShortFrames, RunClaim::kMaxFrames - played);
        LinkReplay::Result link = LinkReplay::Play(std::move(links[i]), scratchRoot_, next, afterwards);
        played += link.afterwards;
        if (!link.error.empty()) {
            // The machine's trouble (no scratch space, a file that would not write), not the
            // run's: nothing is decided.
            Verdict retry;
            retry.retry = true;
            retry.detail = Which(i, n) + ": " + link.error;
            return retry;
        }
        // A continued game plays again the turn cycle its saved file was made in, which the
        // recording before it counted already.
        v.turnCycles += static_cast<int64_t>(link.turnCycles) - static_cast<int64_t>(i > 0 ? link.runsContinued : 0);
        // A first recording that begins no game is refused as well as one that begins two.
        if (i == 0 && link.runsStarted != 1)
            return Rejected(kNotFresh, Which(i, n) + " begins " + std::to_string(link.runsStarted) +
                                           " new games before the run's end, not one");
        if (i > 0 && link.runsStarted != 0)
            return Rejected(kBrokenChain, Which(i, n) + " begins a new game in place of continuing the run");
        if (!link.endProblem.empty()) return Rejected(kUnplayable, Which(i, n) + ": " + link.endProblem);
        const bool last = i + 1 == n;
        if (link.end && !last)
            return Rejected(kBrokenChain, "the run ended in " + Which(i, n) + ", and more recordings follow");
        // Once this test and the one before it pass, the last link is sure to have an end, so the
        // reads of `link.end` below need no check of their own.
        if (!link.end && last)
            return Rejected(kNotEnded, "no game over and no escape in the " +
                                           std::to_string(link.frames + link.afterwards) +
                                           " frames of the last recording");
        // Must come before the `continue`: the next round compares these files with what its
        // recording carries.
        left = std::move(link.left);
        if (!last) continue;
        v.score = link.end->score;
        v.level = link.end->level;
        // The run's levels are the seed's: DAILY reseeds a game from its day, and the game's
        // record of the run says which seed it played.
        if (claim.seed && link.end->seed != *claim.seed)
            return Rejected(kWrongSeed, "the run played the levels of seed " + std::to_string(link.end->seed) +
                                            ", the board's is " + std::to_string(*claim.seed));
    }
    // v.frames holds only the recorded frames. If 50000 were recorded and 200 more played after a
    // cut, the claim must say 50000. This rejection returns `v` itself, so unlike the others it
    // carries the replay's own numbers.
    if (claim.score != v.score || claim.level != v.level || claim.frames != v.frames) {
        v.reason = kWrongClaim;
        v.detail = "claimed score " + std::to_string(claim.score) + ", level " + std::to_string(claim.level) + ", " +
                   std::to_string(claim.frames) + " frames; replayed score " + std::to_string(v.score) + ", level " +
                   std::to_string(v.level) + ", " + std::to_string(v.frames) + " frames";
        return v;
    }
    v.verified = true;
    v.detail = "replayed " + std::to_string(n) + (n == 1 ? " recording" : " recordings") + ", " +
               std::to_string(v.frames) + " frames, " + std::to_string(v.turnCycles) + " turn cycles";
    return v;
}

}  // namespace zarvik::server
