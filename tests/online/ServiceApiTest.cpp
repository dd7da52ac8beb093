// The server's answers as the game reads them, and what travels: names, seeds, recordings.
#include <gtest/gtest.h>

#include "platform/online/Base64.h"
#include "platform/online/Gzip.h"
#include "platform/online/ServiceApi.h"

namespace zarvik::testing {
namespace {

namespace Api = ServiceApi;

// Each parser is given a whole answer first and then a damaged one, and a damaged one must yield
// an empty result, not a half-filled struct.
TEST(ServiceApi, ReadsTheAnswersAsTheServerSendsThem) {
    auto s = Api::ParseSession(R"({"player":"p7","token":"t0k","expires":"2030-01-01T00:00:00Z"})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->player, "p7");
    EXPECT_EQ(s->token, "t0k");
    EXPECT_FALSE(Api::ParseSession(R"({"player":"p7"})")) << "no token, no session";

    // A 64-bit seed travels as a string: JavaScript's numbers would round it.
    auto d = Api::ParseDailyRun(R"({"run":"r-1","seed":"18446744073709551615"})");
    // The seed is 2^64 - 1, the largest value the field can hold, so a parser going through a
    // double or a signed type would fail here.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->seed, 18446744073709551615ull);
    // One stray character refuses the whole seed; reading 12 and stopping at the x would start a
    // different run.
    EXPECT_FALSE(Api::ParseDailyRun(R"({"run":"r-1","seed":"12x"})"));
    EXPECT_FALSE(Api::ParseDailyRun(R"({"run":"","seed":"12"})"));

    // The page carries its own rank, separate from the ranks inside the entries.
    auto p = Api::ParsePage(R"({"entries":[{"rank":1,"player":"a","name":"Ann","score":90,"level":4,"run":"r9"},
                                            {"rank":2,"player":"b","score":80,"level":3,"run":"r8"}],"next":"c2","rank":2})");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[0].name, "Ann");
    EXPECT_EQ(p->entries[1].name, "") << "a player without a name yet";
    EXPECT_EQ(p->next, "c2");
    EXPECT_EQ(p->rank, 2);
    // One entry with its rank as a string fails the whole page.
    EXPECT_FALSE(Api::ParsePage(R"({"entries":[{"rank":"1","player":"a","score":9,"level":1,"run":"r"}]})"));
    EXPECT_FALSE(Api::ParsePage("<html>502</html>"));

    auto r = Api::ParseRunState(R"({"status":"verified","score":120,"level":5,"rank":12,"reason":""})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rank, 12);
    // A status word outside the known set is refused, not passed on.
    EXPECT_FALSE(Api::ParseRunState(R"({"status":"maybe"})"));
    EXPECT_EQ(Api::ReasonOf(R"({"reason":"update the game"})"), "update the game");
}

TEST(ServiceApi, ANameIsOneToSixteenPrintableCharactersTrimmed) {
    EXPECT_EQ(Api::CleanName("  Mr. Smith "), "Mr. Smith");
    EXPECT_EQ(Api::CleanName("0123456789abcdef"), "0123456789abcdef");
    // The first bad name after the blank ones has seventeen characters, one over the limit.
    for (const char* bad : {"", "   ", "0123456789abcdefg", "tab\there", "new\nline"})
        EXPECT_FALSE(Api::CleanName(bad)) << bad;
    EXPECT_EQ(Api::Escape("daily-2025-03-01"), "daily-2025-03-01");
    EXPECT_EQ(Api::Escape("a/b c"), "a%2Fb%20c") << "an id never becomes another path";
    EXPECT_EQ(Api::Url("http://127.0.0.1:9/", "/v1/boards"), "http://127.0.0.1:9/v1/boards");
}

TEST(ServiceApi, RecordingsTravelGzippedInBase64AndComeBackWhole) {
    const std::string replay = "zarvik-replay 1 seed 14\nprefs Intro=1\n37 began 297 512.4\nend 2317\n";
    // Lengths 0, 1 and 2 cover the empty text and both kinds of padding.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), replay}) {
        auto back = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytes);
    }
    // A fixed text pins the alphabet; a round trip alone would pass if both directions shared a
    // mistake.
    EXPECT_EQ(Base64::Encode("Zarvik"), "WmFydmlr");
    // In turn: a length that is no multiple of four, padding before data, too few bits for a byte,
    // and characters outside the alphabet.
    for (const char* bad : {"abc", "ab=c", "a===", "@@@@"}) EXPECT_FALSE(Base64::Decode(bad)) << bad;

    const std::string gz = Gzip::Compress(replay);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(Gzip::Decompress(gz, 1 << 20), replay);
    EXPECT_FALSE(Gzip::Decompress(gz, 10)) << "never past its bound";
    EXPECT_FALSE(Gzip::Decompress(gz.substr(0, gz.size() / 2), 1 << 20)) << "cut short";

    // However the server sends it back, the same text comes out.
    EXPECT_EQ(Api::RecordingText(replay, 1 << 20), replay);
    // Plain text, gzip bytes and JSON holding Base64 of the gzip must all give the same replay.
    EXPECT_EQ(Api::RecordingText(gz, 1 << 20), replay);
    EXPECT_EQ(Api::RecordingText("{\"recording\":\"" + Base64::Encode(gz) + "\"}", 1 << 20), replay);
    EXPECT_FALSE(Api::RecordingText("{\"recording\":\"%%\"}", 1 << 20));
    EXPECT_FALSE(Api::RecordingText("not found", 1 << 20));
}

}  // namespace
}  // namespace zarvik::testing
