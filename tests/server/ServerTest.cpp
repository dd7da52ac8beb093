// The real zarvik-server over HTTP on a loopback port, with a real bot run verified by its replay.
#ifdef ZARVIK_HAVE_SERVER
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "ServerHarness.h"
#include "TestDatabases.h"
#include "server/DailyCalendar.h"

namespace zarvik::server {
namespace {

using json = nlohmann::json;
using test::Call;
using test::Client;
using test::ServerProcess;

// One server on a fresh SQLite file; `extra` options after the defaults (no rate limits).
struct Server {
    explicit Server(std::vector<std::string> extra = {}, DbEngine engine = DbEngine::sqlite)
        : db(engine), process(Args(extra)) {}
    std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> a{"--db", db.url(),         "--data-dir", DataDir(),      "--workers",
                                   "2",    "--rate-address", "0",          "--rate-token", "0"};
        // The extra options come last, and a later option wins over an earlier one: a test can
        // pass --rate-address again to turn the limit on.
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    std::string DataDir() {
        // An engine without a directory of its own gives an empty one; the server then gets a
        // fixed directory under the temporary one.
        return (db.dir().empty() ? std::filesystem::temp_directory_path() / "zarvik-server-pg" : db.dir()).string();
    }
    // Must stay above process: Args reads the database's URL and directory while process is being
    // built, and the process has to end before its database goes.
    test::TestDatabase db;
    ServerProcess process;
    int port() const { return process.port(); }
};

const test::RecordedRun& BotRun() {
    // Recorded on the first call and then shared by the tests of this program. It is const, so a
    // test that wants to alter the run has to copy it.
    static const test::RecordedRun run = test::RecordBotRun(5);
    return run;
}

std::string Today() {
    // Whole days since 1970 in UTC, so the local time zone has no say in the date.
    return DailyCalendar::FormatDate(std::time(nullptr) / 86400);
}

TEST(Server, SignsInNamesAndLinksDevices) {
    Server s;
    // Sign-in bodies that are refused, each with a reason.
    const std::string secret(64, 'a');
    const std::vector<std::string> bad = {
        "",  // no body
        "[]",
        R"({"device": "d1"})",
        R"({"device": "", "secret": ")" + secret + R"("})",
        R"({"device": "d 1", "secret": ")" + secret + R"("})",
        R"({"device": "d1", "secret": "abc"})",
        R"({"device": "d1", "secret": ")" + secret + R"(", "extra": 1})",
        R"({"device": "d1", "device": "d2", "secret": ")" + secret + R"("})",
        R"({"device": "d1", "secret": ")" + secret + R"(")",  // cut short
        R"({"device": {"a": {"b": {"c": {"d": 1}}}}, "secret": "x"})",
        // A field the reason quotes, cut in the middle of a character.
        R"({"device": "d1", "secret": ")" + secret + R"(", ")" + std::string(39, 'x') + "\xc3\xa9\": 1}",
    };
    // The bodies are sent as raw text because some of them are not JSON and one repeats a key,
    // which a json value could not hold.
    for (const auto& body : bad) {
        auto a = Call(s.port(), "POST", "/v1/session", body);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_TRUE(a.body.contains("reason")) << body;
    }
    Client c = Client::SignIn(s.port(), "phone-1");
    EXPECT_EQ(Client::SignIn(s.port(), "phone-1").player, c.player);  // its secret, again
    // The device is already bound to the secret it first signed in with, so a well-formed but
    // different one gives 401, not a new player.
    EXPECT_EQ(Call(s.port(), "POST", "/v1/session", json{{"device", "phone-1"}, {"secret", secret}}.dump()).status,
              401);
    EXPECT_EQ(Call(s.port(), "GET", "/v1/me/achievements").status, 401);
    EXPECT_EQ(Call(s.port(), "GET", "/v1/me/achievements", "", std::string(64, 'f')).status, 401);

    // kept is the name as the server stores it, compared only when the status is 200.
    struct NameCase {
        json name;
        int status;
        std::string kept;
    };
    // Spaces around a name are trimmed and must leave something. Sixteen characters are the most
    // allowed: "sixteen chars ok" has exactly 16, "seventeen chars!!" has 17. Control characters,
    // the right-to-left override, broken UTF-8 and a number are refused.
    const NameCase names[] = {{"  Ada  ", 200, "Ada"},
                              {"\xc3\x89lodie \xe2\x98\x85", 200, "\xc3\x89lodie \xe2\x98\x85"},
                              {"sixteen chars ok", 200, "sixteen chars ok"},
                              {"seventeen chars!!", 400, ""},
                              {"   ", 400, ""},
                              {"", 400, ""},
                              {"tab\tinside", 400, ""},
                              {"rtl\xe2\x80\xaeoverride", 400, ""},
                              {"\xff\xfe", 400, ""},
                              {42, 400, ""}};
    for (const auto& n : names) {
        json body{{"name", n.name}};
        // dump() throws on text that is not UTF-8, so the body with the broken name is written by
        // hand. The failure message replaces the bad bytes for the same reason.
        auto a =
            Call(s.port(), "PUT", "/v1/me/name",
                 n.name.is_string() && n.name == "\xff\xfe" ? std::string("{\"name\": \"\xff\xfe\"}") : body.dump(),
                 c.token);
        EXPECT_EQ(a.status, n.status) << n.name.dump(-1, ' ', false, json::error_handler_t::replace);
        if (n.status == 200) {
            EXPECT_EQ(a.body["name"], n.kept);
        } else {
            EXPECT_FALSE(a.body.value("reason", "").empty());
        }
    }

    // A second device joins the same player through a link code, once.
    auto code = c.Post("/v1/me/link-code", json::object());
    ASSERT_EQ(code.status, 200);
    const std::string secret2(64, '7');
    auto linked = Call(s.port(), "POST", "/v1/session",
                       json{{"device", "tablet"}, {"secret", secret2}, {"link", code.body["code"]}}.dump());
    ASSERT_EQ(linked.status, 200) << linked.raw;
    EXPECT_EQ(linked.body["player"], c.player);
    // The code was used up by the tablet, so a third device is refused with it although its own
    // name and secret are in order.
    EXPECT_EQ(Call(s.port(), "POST", "/v1/session",
                   json{{"device", "tv"}, {"secret", secret2}, {"link", code.body["code"]}}.dump())
                  .status,
              400);

    // Achievements are never lowered.
    EXPECT_EQ(c.Put("/v1/me/achievements/achievement_knifer", json{{"percent", 40}}).body["percent"], 40.0);
    // The answer gives the value kept, not the one sent: 10.5 after 40 still reads 40.
    EXPECT_EQ(c.Put("/v1/me/achievements/achievement_knifer", json{{"percent", 10.5}}).body["percent"], 40.0);
    EXPECT_EQ(c.Put("/v1/me/achievements/achievement_knifer", json{{"percent", 101}}).status, 400);
    EXPECT_EQ(c.Put("/v1/me/achievements/bad%20id", json{{"percent", 1}}).status, 400);
    auto list = c.Get("/v1/me/achievements");
    // The two refused requests left nothing behind, so only the one achievement is listed.
    ASSERT_EQ(list.body["achievements"].size(), 1u);
    EXPECT_EQ(list.body["achievements"][0]["percent"], 40.0);
}

TEST(Server, VerifiesARealBotRunByItsReplay) {
    Server s;
    const auto& run = BotRun();
    Client c = Client::SignIn(s.port(), "runner");
    // 202 only says that the run was taken in. A worker replays it later, which is why its status
    // is still pending here.
    auto sent = c.Post("/v1/runs", run.Submission("best"));
    ASSERT_EQ(sent.status, 202) << sent.raw;
    EXPECT_EQ(sent.body["status"], "pending");
    const std::string id = sent.body["run"];
    auto done = c.WaitForVerdict(id);
    ASSERT_EQ(done.body["status"], "verified") << done.raw;
    EXPECT_EQ(done.body["score"], run.score);
    EXPECT_EQ(done.body["level"], run.level);
    EXPECT_EQ(done.body["rank"], 1);
    // A retry is the same run, answered as it stands.
    auto again = c.Post("/v1/runs", run.Submission("best"));
    EXPECT_EQ(again.status, 202);
    EXPECT_EQ(again.body["run"], id);
    EXPECT_EQ(again.body["status"], "verified");
    // Anyone can watch it.
    Client other = Client::SignIn(s.port(), "watcher");
    auto rec = other.Get("/v1/runs/" + id + "/recording");
    ASSERT_EQ(rec.status, 200);
    // The recording comes back as it was sent, still gzipped and in base64.
    EXPECT_EQ(rec.body["recordings"][0], test::Base64Gzip(run.text));
    auto page = other.Get("/v1/boards/best/entries");
    ASSERT_EQ(page.body["entries"].size(), 1u);
    EXPECT_EQ(page.body["entries"][0]["player"], c.player);
    EXPECT_EQ(page.body["entries"][0]["run"], id);
    EXPECT_TRUE(page.body["next"].is_null());
    EXPECT_EQ(page.body["total"], 1);
    auto mine = c.Get("/v1/boards/best/around-me?n=3");
    EXPECT_EQ(mine.body["rank"], 1);
    // A player without a run on the board gets a null rank, not an error.
    EXPECT_TRUE(other.Get("/v1/boards/best/around-me").body["rank"].is_null());
}

TEST(Server, RefusesWhatIsNotTheRunItClaims) {
    Server s;
    const auto& run = BotRun();
    Client c = Client::SignIn(s.port(), "cheater");
    // These submissions are well formed, so they are taken in with 202 and fail only at the
    // replay. If no run id came back, the wait gets an empty one and the check fails without an
    // exception.
    auto verdict = [&](json body) {
        auto sent = c.Post("/v1/runs", body);
        EXPECT_EQ(sent.status, 202) << sent.raw;
        return c.WaitForVerdict(sent.body.value("run", ""));
    };
    // A claimed score that is not the replay's.
    json higher = run.Submission("best");
    higher["score"] = run.score + 100;
    auto a = verdict(higher);
    EXPECT_EQ(a.body["status"], "rejected");
    EXPECT_FALSE(a.body["reason"].get<std::string>().empty());
    EXPECT_TRUE(a.body["rank"].is_null());
    // A doctored recording: one touch moved.
    std::string doctored = run.text;
    size_t at = doctored.find(" began ");
    ASSERT_NE(at, std::string::npos);
    // " began " has seven characters, so at + 7 is where the first coordinate starts and the next
    // space is where it ends. Putting a 9 there turns "100 200" into "1009 200", while the claimed
    // score stays that of the real run.
    doctored.replace(doctored.find(' ', at + 7), 1, "9 ");
    test::RecordedRun bad = run;
    bad.text = doctored;
    EXPECT_EQ(verdict(bad.Submission("best")).body["status"], "rejected");
    // A first recording that brings a saved game along.
    bad.text = run.text;
    // The text goes back to the original before each change, so each rejection has one cause. The
    // file line goes in before the clock's, among the opening lines of the recording.
    bad.text.insert(bad.text.find("clock"), "file SavedGameboard.zvk 00010000\n");
    EXPECT_EQ(verdict(bad.Submission("best")).body["status"], "rejected");
    // Other rules.
    bad.text = run.text;
    bad.text.replace(bad.text.find("rules 1"), 7, "rules 999");
    auto rules = verdict(bad.Submission("best"));
    EXPECT_EQ(rules.body["status"], "rejected");
    EXPECT_NE(rules.body["reason"].get<std::string>().find("update the game"), std::string::npos) << rules.raw;
    // None of the four rejected runs may have left an entry.
    EXPECT_TRUE(c.Get("/v1/boards/best/entries").body["entries"].empty());

    // Refused before anything is kept.
    struct Bad {
        std::function<void(json&)> change;
        int status;
    };
    // Each case spoils one field of a good submission. The frame count is 4 * 3600 * 60 + 1 =
    // 864001, one frame more than four hours at 60 a second.
    const Bad cases[] = {
        {[](json& b) { b["recordings"] = json::array({"not base64!"}); }, 400},
        {[](json& b) { b["recordings"] = json::array({"aGVsbG8="}); }, 400},  // not gzip
        {[](json& b) { b["recordings"] = json::array(); }, 400},
        {[](json& b) { b["score"] = 1.5; }, 400},
        {[](json& b) { b["frames"] = 4 * 3600 * 60 + 1; }, 400},
        {[](json& b) { b.erase("level"); }, 400},
        {[](json& b) { b["board"] = "weekly"; }, 400},
        {[](json& b) { b["run"] = "abc"; }, 400},                 // a best-board run has no id yet
        {[](json& b) { b["board"] = "daily-" + Today(); }, 400},  // a daily one needs it
        {[](json& b) { b["cheat"] = true; }, 400},
    };
    for (const auto& k : cases) {
        // A fresh body each time, or the faults of earlier cases would add up and hide what the
        // present one does.
        json b = run.Submission("best");
        k.change(b);
        EXPECT_EQ(c.Post("/v1/runs", b).status, k.status) << b.dump().substr(0, 200);
    }
    // Over a megabyte of gzip: refused whole, and a body past the limit before it is read.
    std::string noise;
    // A fixed start makes the noise the same on every run. It has to be noise: gzip would shrink
    // repeated text far below the limit, while this stays above 1 << 20 bytes even when
    // compressed.
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < (1 << 20) + 1000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        noise += static_cast<char>(x);
    }
    json big = run.Submission("best");
    big["recordings"] = json::array({test::Base64Gzip(noise)});
    auto tooBig = c.Post("/v1/runs", big);
    EXPECT_EQ(tooBig.status, 413) << tooBig.raw;
    // Ten thousand spaces are not JSON either, but the answer is 413 and not 400, so the size is
    // judged before the content.
    EXPECT_EQ(Call(s.port(), "PUT", "/v1/me/name", std::string(10000, ' '), c.token).status, 413);
}

TEST(Server, TheDaysRunIsOnePerPlayerWithinItsWindow) {
    Server s;
    Client c = Client::SignIn(s.port(), "daily");
    const std::string today = Today();
    auto issued = c.Post("/v1/daily/" + today + "/run", json::object());
    ASSERT_EQ(issued.status, 200) << issued.raw;
    const std::string id = issued.body["run"], seed = issued.body["seed"];
    // Asking again gives the run already issued, so a player cannot collect several for one day.
    EXPECT_EQ(c.Post("/v1/daily/" + today + "/run", json::object()).body["run"], id);
    // Everyone gets the same seed for the day; no one gets one for a day not yet begun anywhere.
    Client other = Client::SignIn(s.port(), "daily-2");
    EXPECT_EQ(other.Post("/v1/daily/" + today + "/run", json::object()).body["seed"], seed);
    const int64_t day = std::time(nullptr) / 86400;
    // A day opens at 10:00 UTC on the day before, so the day after tomorrow is closed at any hour
    // of today. The day four back ended at noon UTC three days ago.
    EXPECT_EQ(c.Post("/v1/daily/" + DailyCalendar::FormatDate(day + 2) + "/run", json::object()).status, 403);
    EXPECT_EQ(c.Post("/v1/daily/" + DailyCalendar::FormatDate(day - 4) + "/run", json::object()).status, 403);
    // A date that does not exist is a malformed request, 400, where a real day outside its window
    // is 403.
    EXPECT_EQ(c.Post("/v1/daily/2025-02-30/run", json::object()).status, 400);
    auto boards = c.Get("/v1/boards");
    bool listed = false;
    for (const auto& b : boards.body["boards"]) listed = listed || b["id"] == "daily-" + today;
    EXPECT_TRUE(listed) << boards.raw;
    EXPECT_EQ(boards.body["boards"][0]["id"], "best");

    // The bot plays the day's seed; the wrong seed does not count.
    auto played = test::RecordBotRun(std::stoull(seed));
    auto sent = c.Post("/v1/runs", played.Submission("daily-" + today, id));
    ASSERT_EQ(sent.status, 202) << sent.raw;
    auto done = c.WaitForVerdict(id);
    EXPECT_EQ(done.body["status"], "verified") << done.raw;
    EXPECT_EQ(done.body["score"], played.score);
    EXPECT_EQ(c.Post("/v1/runs", played.Submission("daily-" + today, id)).status, 202);    // a retry
    // The id is already spent on another recording. An identical body counts as a retry, a
    // different one as a conflict.
    EXPECT_EQ(c.Post("/v1/runs", BotRun().Submission("daily-" + today, id)).status, 409);  // a second run

    const std::string otherRun = other.Post("/v1/daily/" + today + "/run", json::object()).body["run"];
    // BotRun was played on seed 5. The submission looks right and is taken in, and only the
    // verdict finds that it is not the day's seed.
    auto wrong = other.Post("/v1/runs", BotRun().Submission("daily-" + today, otherRun));
    ASSERT_EQ(wrong.status, 202);
    EXPECT_EQ(other.WaitForVerdict(otherRun).body["status"], "rejected");
    // The run exists but was issued to another player, and c is answered as if there were none.
    EXPECT_EQ(c.Post("/v1/runs", played.Submission("daily-" + today, otherRun)).status, 404);  // not his

    // A board whose rules this server no longer plays takes no new run, and still answers a retry.
    DatabasePool::Open(s.db.url(), 1)
        ->Acquire()
        ->Exec("UPDATE boards SET rules_version = 'older' WHERE id = $1", {"daily-" + today});
    auto retried = c.Post("/v1/runs", played.Submission("daily-" + today, id));
    EXPECT_EQ(retried.status, 202) << retried.raw;
    EXPECT_EQ(retried.body["status"], "verified");
    Client third = Client::SignIn(s.port(), "daily-3");
    const std::string thirdRun = third.Post("/v1/daily/" + today + "/run", json::object()).body["run"];
    // The run is still issued, but its submission is refused. The retry above got through because
    // a run already known is answered whatever rules its board has now.
    EXPECT_EQ(third.Post("/v1/runs", played.Submission("daily-" + today, thirdRun)).status, 409);
}

TEST(Server, PagesGoOnByCursorThroughTies) {
    Server s;
    const auto& run = BotRun();
    std::vector<std::string> players;
    for (int i = 0; i < 5; ++i) {
        Client c = Client::SignIn(s.port(), "tie-" + std::to_string(i));
        auto sent = c.Post("/v1/runs", run.Submission("best"));
        // Each verdict is awaited before the next player submits, so the order of submission,
        // which decides between equal scores, is the order of players.
        ASSERT_EQ(c.WaitForVerdict(sent.body["run"]).body["status"], "verified");
        players.push_back(c.player);
    }
    // The same score and turn cycles: the earlier submission first.
    Client reader = Client::SignIn(s.port(), "reader");
    std::vector<std::string> seen;
    std::string target = "/v1/boards/best/entries?limit=2";
    int64_t rank = 1;
    // Five entries at two a page take three pages, of 2, 2 and 1, and the last one has no next.
    // The bound of five keeps a cursor that never ends from looping for ever.
    for (int page = 0; page < 5; ++page) {
        auto a = reader.Get(target);
        ASSERT_EQ(a.status, 200) << a.raw;
        for (const auto& e : a.body["entries"]) {
            seen.push_back(e["player"]);
            // The rank runs on across pages and rises by one through ties, so it must go from 1 to
            // 5.
            EXPECT_EQ(e["rank"], rank++);
        }
        if (a.body["next"].is_null()) break;
        target = "/v1/boards/best/entries?limit=2&after=" + a.body["next"].get<std::string>();
    }
    // A cursor that went by score alone would skip or repeat entries here, as all five scores are
    // equal.
    EXPECT_EQ(seen, players);
    EXPECT_EQ(reader.Get("/v1/boards/best/entries?after=garbage").status, 400);
    EXPECT_EQ(reader.Get("/v1/boards/best/entries?limit=0").status, 400);
    // A parameter the endpoint does not know is refused, not ignored.
    EXPECT_EQ(reader.Get("/v1/boards/best/entries?offset=3").status, 400);
    EXPECT_EQ(reader.Get("/v1/boards/best/entries?\xff=1&\xff=2").status, 400);  // not UTF-8, and twice
    EXPECT_EQ(reader.Get("/v1/boards/nothing/entries").status, 404);
}

TEST(Server, LimitsRequestsAndAnswersOnlyItsOrigin) {
    Server s({"--rate-address", "2/3", "--origin", "https://zarvik.example"});
    int limited = 0;
    std::string retry;
    // The limit 2/3 lets three requests through at once and gives two back a second. Of six in
    // quick succession three pass, or four if half a second goes by, so at least two are limited.
    // The requests carry no token, and only the 429s are counted.
    for (int i = 0; i < 6; ++i) {
        auto a = Call(s.port(), "GET", "/v1/boards");
        if (a.status == 429) {
            ++limited;
            retry = a.Header("Retry-After");
        }
    }
    EXPECT_GE(limited, 2);
    EXPECT_FALSE(retry.empty());
    // 1.6 s at two a second give back 3.2 requests, capped at three: just enough for the three
    // calls that follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    auto pre = Call(s.port(), "OPTIONS", "/v1/runs", "", "", {{"Origin", "https://zarvik.example"}});
    EXPECT_EQ(pre.status, 204);
    EXPECT_EQ(pre.Header("Access-Control-Allow-Origin"), "https://zarvik.example");
    // The site's page may read how long to wait.
    auto fromSite = Call(s.port(), "GET", "/v1/boards", "", "", {{"Origin", "https://zarvik.example"}});
    EXPECT_EQ(fromSite.Header("Access-Control-Expose-Headers"), "Retry-After");
    auto foreign = Call(s.port(), "OPTIONS", "/v1/runs", "", "", {{"Origin", "https://evil.example"}});
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.Header("Access-Control-Allow-Origin"), "");
}

// The token bucket is the player's: a new session, however often he signs in, brings no new one.
TEST(Server, SigningInAgainBringsNoFreshRequests) {
    Server s({"--rate-token", "0.2/2"});  // one request back every five seconds
    Client c = Client::SignIn(s.port(), "eager");
    std::vector<int> statuses;
    // The bucket holds two requests and the third finds it empty. Signing in has not drawn on it.
    for (int i = 0; i < 3; ++i) statuses.push_back(c.Get("/v1/boards").status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429}));
    Client again = Client::SignIn(s.port(), "eager");
    // Makes sure the second sign-in really opened a new session; with the old token the 429 below
    // would prove nothing.
    ASSERT_NE(again.token, c.token);
    auto a = again.Get("/v1/boards");
    EXPECT_EQ(a.status, 429);
    EXPECT_FALSE(a.Header("Retry-After").empty());
}

TEST(Server, ClosesASlowConnection) {
    Server s({"--timeout-seconds", "1"});
    namespace net = boost::asio;
    net::io_context io;
    net::ip::tcp::socket socket(io);
    socket.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(s.port())});
    // The blank line that ends the headers is missing, so the server has no complete request to
    // answer.
    const std::string partial = "GET /v1/boards HTTP/1.1\r\nHost: 127.0.0.1\r\n";  // and then nothing
    net::write(socket, net::buffer(partial));
    auto start = std::chrono::steady_clock::now();
    char byte;
    boost::system::error_code ec;
    socket.read_some(net::buffer(&byte, 1), ec);  // returns when the server closes it
    auto waited = std::chrono::steady_clock::now() - start;
    // End of file means that the server closed the connection in good order and sent nothing
    // before it.
    EXPECT_EQ(ec, net::error::eof);
    EXPECT_LT(waited, std::chrono::seconds(5));
    // The lower bound sits a little under the one-second limit to allow for timers, and shows that
    // the connection was not simply refused at once.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
}

// The CPU time a process has had, in seconds.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program's name in brackets and may itself hold spaces or brackets.
    // The text is therefore cut after the last ')' and the space behind it, and the first field
    // read is number 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i)
        if (i >= 14) ticks += std::stod(f);  // utime and stime
    // The two times are in clock ticks: at 100 ticks a second, 25 ticks are 0.25 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// More connections than the server may open files: those past what it can hold are closed at
// once, and it neither spins on its failing accepts nor leaves a new connection unanswered.
TEST(Server, AFloodOfConnectionsPastItsFilesIsClosedWithoutSpinning) {
    test::TestDatabase db(DbEngine::sqlite);
    // The last argument limits the server to 256 open files, so the 400 connections below cannot
    // all be held.
    ServerProcess s({"--db", db.url(), "--data-dir", db.dir().string(), "--workers", "1", "--rate-address", "0"}, true,
                    256);
    auto connect = [&] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(s.port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes a connection from the listening queue, so success here does not
        // mean that the server has accepted it.
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        return fd;
    };
    std::vector<int> flood;
    for (int i = 0; i < 400; ++i) flood.push_back(connect());
    // The burst is given time to settle, so that the second measured next shows the server at
    // rest. A loop retrying a failing accept would use most of that second.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double before = CpuSeconds(s.pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(CpuSeconds(s.pid()) - before, 0.3);
    // A new one is answered or closed, not left waiting.
    const int fresh = connect();
    // The server may already have closed this connection. MSG_NOSIGNAL makes the send fail quietly
    // then, where SIGPIPE would end the test program.
    const std::string request = "GET /v1/boards HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    (void)!::send(fresh, request.data(), request.size(), MSG_NOSIGNAL);
    pollfd p{fresh, POLLIN, 0};
    // poll returns 1 both for an answer and for a closed connection, and 0 only if neither came
    // within three seconds.
    EXPECT_EQ(::poll(&p, 1, 3000), 1);
    ::close(fresh);
    // The flood is held open until here; closing it sooner would free the files that the fresh
    // connection is meant to lack.
    for (int fd : flood) ::close(fd);
    // And once the flood is gone, everyone is served again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // No token is sent, so 401 is the proper answer and proof enough that requests are served
    // again.
    EXPECT_EQ(Call(s.port(), "GET", "/v1/boards").status, 401);
}

TEST(Server, APendingRunSurvivesAKilledServer) {
    test::TestDatabase db(DbEngine::sqlite);
    const std::vector<std::string> base{"--db", db.url(), "--data-dir", db.dir().string(), "--rate-address", "0"};
    std::string id, token;
    {
        auto args = base;
        // Without workers the first server cannot judge the run, so it is surely pending when the
        // process is killed.
        args.insert(args.end(), {"--workers", "0"});
        ServerProcess first(args);
        Client c = Client::SignIn(first.port(), "survivor");
        id = c.Post("/v1/runs", BotRun().Submission("best")).body["run"];
        token = c.token;
        first.Kill();
    }
    auto args = base;
    args.insert(args.end(), {"--workers", "1"});
    ServerProcess second(args);
    // The client is put together by hand with the old token instead of signing in, so the session
    // must have outlived the first server too.
    Client c;
    c.port = second.port();
    c.token = token;
    EXPECT_EQ(c.WaitForVerdict(id).body["status"], "verified");
}

TEST(Server, ModerationFromTheCommandLine) {
    test::TestDatabase db(DbEngine::sqlite);
    const std::vector<std::string> base{"--db", db.url(), "--data-dir", db.dir().string(), "--rate-address", "0"};
    std::string id, player;
    auto moderate = [&](const std::string& flag, const std::string& what) {
        // The flags act on the database directly through a second start of the server program,
        // whose output is thrown away.
        std::string cmd =
            ServerProcess::Program() + " --db " + db.url() + " " + flag + " " + what + " > /dev/null 2>&1";
        // system() returns a wait status, and WEXITSTATUS takes the exit code out of it.
        return WEXITSTATUS(std::system(cmd.c_str()));
    };
    {
        ServerProcess s(base);
        Client c = Client::SignIn(s.port(), "moderated");
        id = c.Post("/v1/runs", BotRun().Submission("best")).body["run"];
        ASSERT_EQ(c.WaitForVerdict(id).body["status"], "verified");
        player = c.player;
        s.Stop();
        // The board's runs are to be judged once more, and the next server started on the same
        // database does it; the client only changes its port.
        EXPECT_EQ(moderate("--reverify-board", "best"), 0);
        ServerProcess again(base);
        c.port = again.port();
        EXPECT_EQ(c.WaitForVerdict(id).body["status"], "verified");
        again.Stop();
        EXPECT_EQ(moderate("--hide-run", id), 0);
        EXPECT_EQ(moderate("--hide-run", "nothing"), 1);
        EXPECT_EQ(moderate("--ban-player", player), 0);
        ServerProcess last(base);
        c.port = last.port();
        EXPECT_EQ(c.Get("/v1/boards").status, 401);  // his sessions went with the ban
        // The banned player's token no longer works, so another player looks at what is left: the
        // hidden run has neither a recording nor an entry.
        auto d = Client::SignIn(last.port(), "reader");
        EXPECT_EQ(d.Get("/v1/runs/" + id + "/recording").status, 404);
        EXPECT_TRUE(d.Get("/v1/boards/best/entries").body["entries"].empty());
        // The secret is the right one, so 403 tells a ban apart from the 401 of a wrong secret.
        EXPECT_EQ(
            Call(last.port(), "POST", "/v1/session", json{{"device", "moderated"}, {"secret", c.secret}}.dump()).status,
            403);
    }
    // A damaged database is said and the command fails, never an abort.
    DatabasePool::Open(db.url(), 1)->Acquire()->Script("DROP TABLE entries");
    EXPECT_EQ(moderate("--hide-run", id), 1);
}

}  // namespace
}  // namespace zarvik::server
#endif
