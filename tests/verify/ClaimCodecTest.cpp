// The texts a claim and its verdict travel in to and from a verifier's child: what is written
// reads back as it was, and what is not a claim or a verdict says where it went wrong.
#include <gtest/gtest.h>

#include <sstream>

#include "server/verify/ClaimCodec.h"

using namespace zarvik::server;

namespace {
// Checks the claim and verdict texts in both directions: values are written and read back, then
// broken texts are read to see that each is refused with an error. Claims pass through Read, which
// wraps a string in a stream because ReadClaim takes one, while ReadVerdict takes the string
// itself. A result holds either the value or an error, so the tests look at the optional before
// they use what is in it.
ClaimCodec::ClaimRead Read(const std::string& text) {
    std::istringstream in(text);
    return ClaimCodec::ReadClaim(in);
}
}  // namespace

TEST(ClaimCodec, AClaimReadsBackAsItWasWritten) {
    RunClaim c;
    // Recordings go as they are: line ends, an "end" of their own, bytes no text has, nothing at all.
    c.recordings = {"zarvik-replay 1 seed 3\nend 5\n", std::string("a\0b\n\nend\n", 9), ""};
    // The largest value 64 bits hold, so a reader going through a signed or floating type would
    // lose it. One more, 18446744073709551616, is among the refused claims below.
    c.seed = 18446744073709551615ull;
    c.rulesVersion = "1";
    c.score = -97;
    c.level = 10;
    c.frames = 123456;
    // The order matters: reset() is not undone, so the pass with a seed has to come first. The
    // second pass shows that a missing seed reads back as missing, not as 0.
    for (bool daily : {true, false}) {
        if (!daily) c.seed.reset();
        auto r = Read(ClaimCodec::WriteClaim(c));
        ASSERT_TRUE(r.claim) << r.error;
        EXPECT_EQ(r.claim->recordings, c.recordings);
        EXPECT_EQ(r.claim->seed, c.seed);
        EXPECT_EQ(r.claim->rulesVersion, c.rulesVersion);
        EXPECT_EQ(r.claim->score, c.score);
        EXPECT_EQ(r.claim->level, c.level);
        EXPECT_EQ(r.claim->frames, c.frames);
    }
}

TEST(ClaimCodec, AClaimThatIsNotOneSaysWhere) {
    const std::string head = "zarvik-claim 1\nrules 1\nscore 5\nlevel 2\nframes 9\n";
    struct Case {
        std::string text;
        // Only a part of the error, looked for with find, so a case may give just its beginning.
        const char* says;
    };
    // Several cases sit one past a limit: level 2147483648 is one above the largest 32-bit int. A
    // recording's bytes must be followed by a line end of their own: "recording 2" with "ab" lacks
    // it, and with "abc" finds "c" in its place. The size 67108865 is refused for its length
    // though no bytes follow, so the announced size is judged before the bytes are read.
    const Case cases[] = {
        {"", "claim line 1: the claim ends before its first line"},
        {"zarvik-claim 2\n", "claim line 1: not a claim"},
        {"zarvik-claim 1\nscore 5\n", "claim line 2: the rules line must come second"},
        {"zarvik-claim 1\nrules 1\r\n", "claim line 2: a rules version is printable"},
        {"zarvik-claim 1\nrules 1\nseed -1\n", "claim line 3: a seed is a whole number"},
        {"zarvik-claim 1\nrules 1\nseed 18446744073709551616\n", "claim line 3: a seed"},
        {"zarvik-claim 1\nrules 1\nscore five\n", "claim line 3: a score line"},
        {"zarvik-claim 1\nrules 1\nscore 5\nlevel 2147483648\n", "claim line 4: a level line"},
        {"zarvik-claim 1\nrules 1\nscore 5\nlevel 2\nframes 1e3\n", "claim line 5: a frames line"},
        {head, "claim line 6: the claim ends before its end line"},
        {head + "recording 10\nshort\n", "recording 1 is cut short"},
        {head + "recording 2\nab", "recording 1 is cut short"},
        {head + "recording 2\nabc\n", "recording 1 is cut short"},
        {head + "recording x\n", "expected \"recording BYTES\" or \"end\""},
        {head + "end\nmore\n", "something follows the end line"},
        {head + "recording 67108865\n", "longer than 67108864 bytes in all"},
        {"zarvik-claim 1\nrules " + std::string(300, '1') + "\n", "a line longer than 256 characters"},
    };
    for (const Case& c : cases) {
        auto r = Read(c.text);
        EXPECT_FALSE(r.claim) << c.text;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
    }
    std::string many = head;
    // The <= makes one recording more than allowed. Each is empty: zero bytes, then the line end
    // that closes it.
    for (size_t i = 0; i <= RunClaim::kMaxRecordings; ++i) many += "recording 0\n\n";
    auto r = Read(many + "end\n");
    EXPECT_NE(r.error.find("more than 256 recordings"), std::string::npos) << r.error;
}

TEST(ClaimCodec, AVerdictReadsBackAsItWasWritten) {
    Verdict v;
    v.retry = true;
    v.score = -3;
    v.level = 7;
    v.turnCycles = 96;
    v.frames = 21000;
    v.reason = "";
    v.detail = "two\nlines";  // a verdict's texts are one line each
    auto r = ClaimCodec::ReadVerdict(ClaimCodec::WriteVerdict(v));
    ASSERT_TRUE(r.verdict) << r.error;
    EXPECT_FALSE(r.verdict->verified);
    EXPECT_TRUE(r.verdict->retry);
    EXPECT_EQ(r.verdict->score, -3);
    EXPECT_EQ(r.verdict->level, 7);
    EXPECT_EQ(r.verdict->turnCycles, 96);
    EXPECT_EQ(r.verdict->frames, 21000);
    EXPECT_EQ(r.verdict->reason, "");
    EXPECT_EQ(r.verdict->detail, "two lines");

    // The other outcome, with a reason far over the limit: the writer cuts it to kMaxTextLine, so
    // the text still reads back instead of being refused.
    v.retry = false;
    v.verified = true;
    v.reason = std::string(10000, 'x');
    r = ClaimCodec::ReadVerdict(ClaimCodec::WriteVerdict(v));
    ASSERT_TRUE(r.verdict) << r.error;
    EXPECT_TRUE(r.verdict->verified);
    EXPECT_EQ(r.verdict->reason.size(), ClaimCodec::kMaxTextLine);
}

TEST(ClaimCodec, AnAnswerThatIsNoVerdictIsRefused) {
    Verdict v;
    const std::string good = ClaimCodec::WriteVerdict(v);
    // Texts made from a good verdict show that even its last line end is required and that nothing
    // may follow its end line.
    for (const std::string& text :
         {std::string(), std::string("hello\n"), good.substr(0, good.size() - 1), good + "end\n",
          std::string(
              "zarvik-verdict 1\noutcome maybe\nscore 0\nlevel 0\nturn-cycles 0\nframes 0\nreason \ndetail \nend\n"),
          std::string("zarvik-verdict 1\noutcome verified\nscore 1.5\nlevel 0\nturn-cycles 0\nframes 0\nreason "
                      "\ndetail \nend\n"),
          good.substr(0, good.size() - 5) + std::string("a\0b\nend\n", 7),  // a control character in the detail
          std::string(ClaimCodec::kMaxVerdictBytes + 1, '\n')}) {
        auto r = ClaimCodec::ReadVerdict(text);
        // The last text is over kMaxVerdictBytes long, so a failure prints only its first 200
        // characters.
        EXPECT_FALSE(r.verdict) << text.substr(0, 200);
        EXPECT_FALSE(r.error.empty());
    }
}
