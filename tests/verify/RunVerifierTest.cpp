// The verifier on real runs of the bot, recorded as a player's game records them: a run counts
// with its replay's own score, and a claim, a recording or a chain that does not hold is refused
// with words a player can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/RulesVersion.h"
#include "platform/headless/InputReplayer.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "server/verify/LinkReplay.h"
#include "server/verify/RunVerifier.h"
#include "server/verify/tool/BotClaim.h"

namespace fs = std::filesystem;
using namespace zarvik::server;

namespace {

constexpr uint64_t kSeed = 5;

RunClaim Play(const std::vector<BotLaunch>& launches) {
    BotClaim::Result r = BotClaim::Play(kSeed, launches);
    EXPECT_TRUE(r.claim) << r.error;
    return r.claim.value_or(RunClaim{});
}

// The text with its first `from` (after `after`) replaced by `to`.
std::string Edit(std::string text, const std::string& from, const std::string& to, size_t after = 0) {
    const size_t at = text.find(from, after);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Verify : public ::testing::Test {
protected:
    // One game of the bot in one launch, and one closed and launched again twice.
    static void SetUpTestSuite() {
        single = new RunClaim(Play({BotLaunch{}}));
        chain = new RunClaim(Play({BotLaunch{3000, ""}, BotLaunch{2500, ""}, BotLaunch{}}));
    }
    static void TearDownTestSuite() {
        delete single;
        delete chain;
    }
    static RunClaim* single;
    static RunClaim* chain;
    RunVerifier verifier;
};
RunClaim* Verify::single = nullptr;
RunClaim* Verify::chain = nullptr;

}  // namespace

TEST_F(Verify, ABotsRunCountsWithItsReplaysOwnScore) {
    ASSERT_EQ(single->recordings.size(), 1u);
    Verdict v = verifier.Verify(*single);
    EXPECT_TRUE(v.verified) << v.reason << ": " << v.detail;
    EXPECT_FALSE(v.retry);
    EXPECT_EQ(v.score, single->score);
    EXPECT_EQ(v.level, single->level);
    EXPECT_EQ(v.frames, single->frames);
    EXPECT_GT(v.turnCycles, 10);
    EXPECT_GE(v.level, 2) << "the bot's game should get past level 1";

    // The all-time board takes any seed.
    RunClaim best = *single;
    best.seed.reset();
    EXPECT_TRUE(verifier.Verify(best).verified);

    // A player who has escaped before plays in the endless mode: the same levels up to the tenth.
    RunClaim endless = *single;
    endless.recordings[0] = Edit(endless.recordings[0], "prefs ", "prefs Infinite=1 ");
    Verdict e = verifier.Verify(endless);
    EXPECT_TRUE(e.verified) << e.reason << ": " << e.detail;
    EXPECT_EQ(e.score, single->score);
}

TEST_F(Verify, ARunOverSeveralLaunchesCountsLinkByLink) {
    ASSERT_EQ(chain->recordings.size(), 3u);
    EXPECT_TRUE(Has(chain->recordings[1], "\nfile SavedGameboard.zvk "));
    Verdict v = verifier.Verify(*chain);
    EXPECT_TRUE(v.verified) << v.reason << ": " << v.detail;
    EXPECT_EQ(v.score, chain->score);
    EXPECT_EQ(v.frames, chain->frames);
    // Each continue plays again the cycle it was saved in: counted once, the chain has about as
    // many cycles as its frames give, not one more for each launch.
    EXPECT_GT(v.turnCycles, 10);
}

TEST_F(Verify, AClaimThatIsNotItsReplaysIsRefusedWithTheReplaysFigures) {
    const std::function<void(RunClaim&)> edits[] = {
        [](RunClaim& c) { c.score += 1; },
        [](RunClaim& c) { c.level += 1; },
        [](RunClaim& c) { c.frames -= 1; },
    };
    for (const auto& edit : edits) {
        RunClaim c = *single;
        edit(c);
        Verdict v = verifier.Verify(c);
        EXPECT_FALSE(v.verified);
        EXPECT_FALSE(v.retry);
        EXPECT_EQ(v.reason, "The run's score, level or length is not what its replay gives");
        EXPECT_TRUE(Has(v.detail, "replayed score " + std::to_string(single->score))) << v.detail;
        EXPECT_EQ(v.score, single->score);
    }
}

TEST_F(Verify, ADoctoredOrForeignRecordingIsRefused) {
    const std::string& text = single->recordings.front();
    const std::string header = "zarvik-replay 1 seed " + std::to_string(kSeed) + "\n";
    const std::string rules = "rules " + std::string(zarvik::kRulesVersion) + "\n";
    // The bot's first move on the board: its first swipe, moved a cell aside.
    const size_t firstSwipe = text.find(" moved ");
    const size_t lineStart = text.rfind('\n', firstSwipe) + 1;
    const std::string swipeLine = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
    struct Case {
        const char* what;
        std::function<void(RunClaim&)> edit;
        const char* reason;  // none: any refusal
    };
    const Case cases[] = {
        {"a touch moved",
         [&](RunClaim& c) {
             c.recordings[0] = Edit(text, swipeLine + "\n", Edit(swipeLine, " moved ", " ended ") + "\n");
         },
         nullptr},
        {"no rules line", [&](RunClaim& c) { c.recordings[0] = Edit(text, rules, ""); }, "update the game"},
        {"other rules", [&](RunClaim& c) { c.recordings[0] = Edit(text, rules, "rules 0\n"); }, "update the game"},
        {"a board of other rules", [](RunClaim& c) { c.rulesVersion = "0"; }, "update the game"},
        {"another seed", [&](RunClaim& c) { c.recordings[0] = Edit(text, header, "zarvik-replay 1 seed 6\n"); },
         "This run was not played on the board's levels"},
        {"another board", [](RunClaim& c) { c.seed = kSeed + 1; }, "This run was not played on the board's levels"},
        {"no tutorial done", [&](RunClaim& c) { c.recordings[0] = Edit(text, " TutorialDone=1", ""); },
         "A ranked run starts as a new game"},
        {"a saved game on offer", [&](RunClaim& c) { c.recordings[0] = Edit(text, "prefs ", "prefs SavedGame=1 "); },
         "A ranked run starts as a new game"},
        {"without saving", [&](RunClaim& c) { c.recordings[0] = Edit(text, rules, rules + "nosave\n"); },
         "A ranked run starts as a new game"},
        {"a saved file",
         [&](RunClaim& c) { c.recordings[0] = Edit(text, rules, rules + "file SavedGameboard.zvk 00\n"); },
         "A ranked run starts as a new game"},
        {"a foreign file", [&](RunClaim& c) { c.recordings[0] = Edit(text, rules, rules + "file history.txt 00\n"); },
         "The run's recording is damaged"},
        {"a damaged line", [&](RunClaim& c) { c.recordings[0] = Edit(text, " moved ", " moved x "); },
         "The run's recording is damaged"},
        {"cut short", [&](RunClaim& c) { c.recordings[0] = text.substr(0, text.rfind('\n', text.size() / 2) + 1); },
         "stop before the run ended"},
        {"past four hours", [&](RunClaim& c) { c.recordings[0] = text.substr(0, text.rfind("end ")) + "end 864001\n"; },
         "longer than four hours"},
        {"no recording", [](RunClaim& c) { c.recordings.clear(); }, "The run's recording is damaged"},
        {"too many recordings", [](RunClaim& c) { c.recordings.resize(RunClaim::kMaxRecordings + 1); }, "too large"},
        {"too large", [](RunClaim& c) { c.recordings[0].resize(RunClaim::kMaxRecordingBytes + 1, ' '); }, "too large"},
    };
    for (const Case& c : cases) {
        RunClaim claim = *single;
        c.edit(claim);
        Verdict v = verifier.Verify(claim);
        EXPECT_FALSE(v.verified) << c.what;
        EXPECT_FALSE(v.retry) << c.what << ": " << v.detail;
        EXPECT_FALSE(v.reason.empty()) << c.what;
        if (c.reason) {
            EXPECT_TRUE(Has(v.reason, c.reason)) << c.what << ": " << v.reason << " (" << v.detail << ")";
        }
    }
}

TEST_F(Verify, AChainWhoseLinksDoNotFollowOnIsRefused) {
    const auto& r = chain->recordings;
    const size_t line = r[1].find("\nfile SavedGameboard.zvk ") + 1;
    const size_t hex = line + 24, lineEnd = r[1].find('\n', line) + 1;
    std::string flipped = r[1];
    flipped[hex + 40] = flipped[hex + 40] == '0' ? '1' : '0';  // one hex digit of the saved board
    std::string noSave = r[1];
    noSave.erase(line, lineEnd - line);
    struct Case {
        const char* what;
        std::vector<std::string> recordings;
        const char* reason;
    };
    const Case cases[] = {
        {"a saved byte changed", {r[0], flipped, r[2]}, "do not follow on"},
        {"a launch left out", {r[0], r[2]}, "do not follow on"},
        {"the first launch left out", {r[1], r[2]}, "A ranked run starts as a new game"},
        {"the launches swapped", {r[0], r[2], r[1]}, "do not follow on"},
        {"the last launch left out", {r[0], r[1]}, "stop before the run ended"},
        {"a launch without its saved game", {r[0], noSave, r[2]}, "do not follow on"},
    };
    for (const Case& c : cases) {
        RunClaim claim = *chain;
        claim.recordings = c.recordings;
        Verdict v = verifier.Verify(claim);
        EXPECT_FALSE(v.verified) << c.what;
        EXPECT_FALSE(v.retry) << c.what;
        EXPECT_TRUE(Has(v.reason, c.reason)) << c.what << ": " << v.reason << " (" << v.detail << ")";
    }
}

// A launch the game did not close (killed, or a phone's browser that dropped the page) leaves a
// recording without its end line, which counts its frames up to its last touch; the game went on
// without touches to its next save, and so does the replay, until it holds what the next launch
// continues.
TEST_F(Verify, ALaunchCutShortPlaysOnToTheSaveTheNextOneContinues) {
    // The bot touches early in its turn and the game saves a second into each turn cycle: a
    // launch closed between the two, found among a few.
    for (uint64_t close = 1000; close <= 4000; close += 150) {
        RunClaim cut = Play({BotLaunch{close, ""}, BotLaunch{}});
        std::string& first = cut.recordings[0];
        const size_t endLine = first.rfind("end ");
        ASSERT_NE(endLine, std::string::npos);
        first.erase(endLine);
        auto parsed = zarvik::InputReplayer::Parse(first);
        ASSERT_TRUE(parsed.replay) << parsed.error;
        const uint64_t counted = parsed.replay->Length();
        cut.frames -= static_cast<int64_t>(close - counted);  // what the game can claim of it
        auto next = zarvik::InputReplayer::Parse(cut.recordings[1]);
        ASSERT_TRUE(next.replay) << next.error;
        LinkReplay::Result link =
            LinkReplay::Play(std::move(*parsed.replay), {}, &next.replay->start.files, LinkReplay::kCutShortFrames);
        EXPECT_FALSE(LinkReplay::FilesDiffer(link.left, next.replay->start.files)) << "closed at " << close;
        if (link.afterwards == 0) continue;  // nothing was saved after the last touch

        Verdict v = verifier.Verify(cut);
        EXPECT_TRUE(v.verified) << v.reason << ": " << v.detail;
        EXPECT_EQ(v.frames, cut.frames);
        return;
    }
    FAIL() << "no launch closed after a save that came after its last touch";
}

// A later launch that starts a new game over the saved run is another run, not the same one
// continued; a run the DAILY button started plays the day's levels, not the board's.
TEST_F(Verify, ANewGameInPlaceOfTheRunIsRefused) {
    RunClaim overRun =
        Play({BotLaunch{3000, ""}, BotLaunch{0, "wait 30\ntap-button new-game\nwait 10\ntap-button yes\nwait 60\n"}});
    Verdict v = verifier.Verify(overRun);
    EXPECT_FALSE(v.verified);
    EXPECT_TRUE(Has(v.reason, "do not follow on")) << v.reason << " (" << v.detail << ")";
    EXPECT_TRUE(Has(v.detail, "begins a new game")) << v.detail;

    RunClaim daily = Play({BotLaunch{0, "tap-button daily\nwait 60\n"}});
    v = verifier.Verify(daily);
    EXPECT_FALSE(v.verified);
    EXPECT_EQ(v.reason, "This run was not played on the board's levels") << v.detail;
    daily.seed.reset();  // on the all-time board the day's levels are as good as any
    v = verifier.Verify(daily);
    EXPECT_TRUE(v.verified) << v.reason << ": " << v.detail;
}

// Recordings made before they named their rules replay as they did, but no board takes them.
TEST_F(Verify, ARecordingFromBeforeTheRulesLineIsRefused) {
    std::ifstream in(fs::path(ZARVIK_TEST_DATA) / "replays" / "level1.replay", std::ios::binary);
    RunClaim c;
    c.recordings = {std::string(std::istreambuf_iterator<char>(in), {})};
    c.rulesVersion = std::string(zarvik::kRulesVersion);
    Verdict v = verifier.Verify(c);
    EXPECT_FALSE(v.verified);
    EXPECT_TRUE(Has(v.reason, "update the game")) << v.reason;
    EXPECT_TRUE(Has(v.detail, "(none)")) << v.detail;
}

// The run's other end: the prisoner through the last level's door. The ending's scene replaces the
// board at once; the game's record of the run is the escape, with its level and score.
TEST(LinkReplay, TheEscapeEndsTheRunWithTheGamesOwnRecord) {
    std::ifstream in(fs::path(ZARVIK_TEST_DATA) / "saves" / "start-level1.zvk", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto read = zarvik::NrbfReader::Read(bytes);
    ASSERT_TRUE(read.board) << read.error;
    read.board->level = 10;  // an empty first board, as the last level
    BotClaim::Result r = BotClaim::Play(kSeed, {BotLaunch{}}, {}, zarvik::NrbfWriter::Write(*read.board));
    ASSERT_TRUE(r.claim) << r.error;
    auto parsed = zarvik::InputReplayer::Parse(r.claim->recordings.front());
    ASSERT_TRUE(parsed.replay) << parsed.error;
    LinkReplay::Result link = LinkReplay::Play(std::move(*parsed.replay), {});
    ASSERT_TRUE(link.error.empty()) << link.error;
    ASSERT_TRUE(link.end) << link.endProblem;
    EXPECT_EQ(link.end->cause, zarvik::RunHistory::kEscaped);
    EXPECT_EQ(link.end->level, 10);
    EXPECT_EQ(link.end->score, r.claim->score);
    EXPECT_EQ(link.runsContinued, 1u);
    EXPECT_EQ(link.runsStarted, 0u);
    EXPECT_LT(link.frames, static_cast<uint64_t>(r.claim->frames) + 1);
    // A run no board takes: it starts from a saved game.
    EXPECT_EQ(RunVerifier().Verify(*r.claim).reason,
              "A ranked run starts as a new game on level 1, with nothing carried over");
}
