// The server's small pieces on their own, where their edges are easiest to reach: the day's
// window at its exact instants, the seed's secret, the recordings' decoding bounds, strict JSON
// and the token buckets.
#include <gtest/gtest.h>

#include "server/DailyCalendar.h"
#include "server/RateLimiter.h"
#include "server/RecordingCodec.h"
#include "server/StrictJson.h"

namespace zarvik::server {
namespace {

TEST(DailyCalendar, ADayOpensAtUtcPlus14AndClosesAfterUtcMinus12AndItsGrace) {
    DailyCalendar c("a secret of the deployment, 32 bytes or more", 3600);
    const int64_t day = *DailyCalendar::ParseDate("2027-03-10");
    const int64_t midnight = day * 86400;  // 2027-03-10T00:00:00Z
    EXPECT_EQ(DailyCalendar::Instant(DailyCalendar::Opens(day)), "2027-03-09T10:00:00Z");
    EXPECT_EQ(DailyCalendar::Instant(DailyCalendar::Ends(day)), "2027-03-11T12:00:00Z");
    EXPECT_FALSE(c.Issued(day, midnight - 14 * 3600 - 1));
    EXPECT_TRUE(c.Accepting(day, midnight - 14 * 3600));
    EXPECT_TRUE(c.Accepting(day, midnight + 36 * 3600 + 3599));
    EXPECT_FALSE(c.Accepting(day, midnight + 36 * 3600 + 3600));
    // Around noon UTC three days take runs: yesterday (still on somewhere), today and tomorrow.
    EXPECT_EQ(c.OpenDays(midnight + 11 * 3600), (std::vector<int64_t>{day - 1, day, day + 1}));
    for (const char* bad : {"2027-02-29", "2027-13-01", "27-03-10", "2027-3-10", "2027-03-1x", "1999-12-31"})
        EXPECT_FALSE(DailyCalendar::ParseDate(bad)) << bad;
    EXPECT_EQ(DailyCalendar::DayOfBoard("daily-2027-03-10"), day);
    EXPECT_FALSE(DailyCalendar::DayOfBoard("best"));
}

TEST(DailyCalendar, TheSeedIsTheSecretsAndTheDays) {
    DailyCalendar a("first deployment's secret, long enough", 0), b("second deployment's secret, long too", 0);
    const int64_t day = *DailyCalendar::ParseDate("2027-03-10");
    EXPECT_EQ(a.Seed(day), DailyCalendar("first deployment's secret, long enough", 99).Seed(day));
    EXPECT_NE(a.Seed(day), b.Seed(day));
    EXPECT_NE(a.Seed(day), a.Seed(day + 1));
    EXPECT_EQ(std::to_string(std::stoull(a.Seed(day))), a.Seed(day));  // a whole number the game takes
}

TEST(RecordingCodec, Base64IsStrictAndGzipIsBounded) {
    EXPECT_EQ(RecordingCodec::Base64Decode("aGVsbG8="), "hello");
    EXPECT_EQ(RecordingCodec::Base64Decode(""), "");
    for (const char* bad : {"aGVsbG8", "aGVsbG9=", "aGV sbG8=", "aGVs\nbG8=", "aGVsbG8=====", "a=Vs", "aGVsbG-_"})
        EXPECT_FALSE(RecordingCodec::Base64Decode(bad)) << bad;
    const std::string text = "zarvik-replay 1 seed 5\n" + std::string(200000, 'x');
    EXPECT_EQ(RecordingCodec::Base64Decode(RecordingCodec::Base64Encode(text)), text);
    std::string gz = RecordingCodec::Gzip(text), error;
    EXPECT_EQ(RecordingCodec::Gunzip(gz, text.size(), error), text);
    // A small gzip that would inflate past the bound stops at it.
    EXPECT_FALSE(RecordingCodec::Gunzip(gz, text.size() - 1, error));
    EXPECT_NE(error.find("inflates to more"), std::string::npos);
    EXPECT_FALSE(RecordingCodec::Gunzip(gz.substr(0, gz.size() - 4), 1 << 20, error));  // cut short
    EXPECT_FALSE(RecordingCodec::Gunzip(gz + gz, 1 << 20, error));                      // two members
    EXPECT_FALSE(RecordingCodec::Gunzip("not gzip at all", 1 << 20, error));
}

TEST(StrictJson, OneBoundedObjectWithoutDuplicateKeys) {
    StrictJson::Limits limits;
    limits.depth = 3;
    limits.members = 3;
    limits.string = 8;
    std::string error;
    EXPECT_TRUE(StrictJson::ParseObject(R"({"a": [1, {"b": "12345678"}], "c": null})", limits, error)) << error;
    const char* bad[] = {
        R"({"a": 1, "a": 2})",                  // the same key twice
        R"({"a": [[[1]]]})",                    // too deep
        R"({"a": 1, "b": 2, "c": 3, "d": 4})",  // too many members
        R"({"a": "123456789"})",                // too long a text
        R"([1])",                               // not an object
        R"({"a": 1} {"b": 2})",                 // two values
        R"({"a": 1,})",                         // not JSON
        R"({"a": 01})",
        R"({/*c*/"a": 1})",
    };
    for (const char* text : bad) EXPECT_FALSE(StrictJson::ParseObject(text, limits, error)) << text;
}

TEST(RateLimiter, ABucketRefillsAtItsRateUpToItsBurst) {
    RateLimiter r(2, 3);  // two a second, three at once
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Take("a", 100.0), 0);
    EXPECT_EQ(r.Take("a", 100.0), 1);  // empty: a token is back within a second
    EXPECT_EQ(r.Take("b", 100.0), 0);  // another key has a bucket of its own
    EXPECT_EQ(r.Take("a", 100.5), 0);  // half a second: one more
    EXPECT_GT(r.Take("a", 100.5), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Take("a", 200.0), 0);  // long after: full again, no more
    EXPECT_GT(r.Take("a", 200.0), 0);
    EXPECT_EQ(RateLimiter(0, 1).Take("a", 0), 0);  // no limit set
}

TEST(RateLimiter, AnAddressCountsByItsSubscribersNetwork) {
    struct Same {
        const char *a, *b;
        bool same;
    };
    const Same cases[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:fffe", true},  // one subscriber's /64
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::ffff:192.0.2.7", "192.0.2.7", true},  // IPv4 seen through an IPv6 socket
        {"192.0.2.7", "192.0.2.8", false},
        {"::1", "::1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateLimiter::AddressKey(c.a) == RateLimiter::AddressKey(c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace zarvik::server
