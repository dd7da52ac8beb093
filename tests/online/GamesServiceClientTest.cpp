// The client against a server in memory: signs in by itself, answers through Pump once a report
// is in the outbox, delivers each entry once and in order, waits out a server that is down or
// slow without ever waiting in a call, and never lets its secret or token into the log.
#include <nlohmann/json.hpp>

#include "OnlineFixture.h"
#include "harness/FileSizeLimit.h"
#include "harness/OutOfReachFile.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/online/DeviceKey.h"
#include "platform/online/GamesServiceClient.h"

namespace zarvik::testing {
namespace {

using nlohmann::json;

// The server's side of the fake: sign-in, achievements, names, runs, as the real one answers.
struct Server {
    // While set, each request gets status 0, the fake's form of a failed connection, and is
    // counted nowhere below.
    bool down = false;
    int sessions = 0;
    // The one token accepted now. Changing it makes requests with an earlier one answer 401, as an
    // expired session would.
    std::string token = "token-1";
    std::vector<std::string> achievements;  // in the order they arrived
    std::map<std::string, int> byRequest;   // how often each change (all but a session's, a GET) arrived
    int refuseRuns = 0;                     // a status to refuse runs with

    // The order of the branches matters: being down comes before everything, and sign-in comes
    // before the token check, since a client signing in has no valid token to show yet.
    HttpResponse operator()(const HttpRequest& r) {
        if (down) return Answer(0);
        // Counted before the token check, so a change refused with 401 and sent again counts
        // twice. The body is part of the key: two runs to the same address are told apart by what
        // they carry.
        if (r.method != "GET" && !r.url.ends_with("/v1/session")) ++byRequest[r.method + " " + r.url + " " + r.body];
        const bool authorised = std::any_of(r.headers.begin(), r.headers.end(), [&](auto& h) {
            return h.first == "Authorization" && h.second == "Bearer " + token;
        });
        if (r.url.ends_with("/v1/session")) {
            ++sessions;
            return Answer(200, json{{"player", "p1"}, {"token", token}, {"expires", "later"}}.dump());
        }
        if (!authorised) return Answer(401, R"({"reason":"sign in"})");
        if (r.url.find("/v1/me/achievements/") != std::string::npos) {
            // The id is whatever follows the last slash, and it is noted only for a request that
            // carried the current token.
            achievements.push_back(r.url.substr(r.url.rfind('/') + 1));
            return Answer(200);
        }
        if (r.url.ends_with("/v1/runs")) {
            // A run is first only taken in, as pending; its verdict comes from a later GET of
            // run-7 below.
            if (refuseRuns) return Answer(refuseRuns, R"({"reason":"update the game"})");
            return Answer(202, R"({"run":"run-7","status":"pending"})");
        }
        if (r.url.ends_with("/v1/runs/run-7"))
            return Answer(200, R"({"status":"verified","score":40,"level":2,"rank":12,"total":340})");
        // Whatever has no branch of its own is accepted with an empty JSON object.
        return Answer(200);
    }
};

// Holds one client and what outlives it. The directory, the local records, the services and the
// server stay as they are across client.reset() and Launch(), which is how a test closes the game
// and opens it again. The client is declared last, so it is destroyed before the members it refers
// to.
class Client : public OnlineTest {
protected:
    PrefStore prefs;
    LocalGamesService local;
    Services services{prefs, 1};
    // The client's clock, in seconds. It moves only in Frames, so pauses of many seconds pass
    // without real waiting.
    double now = 1000;
    // Borrowed from the client, which owns the transport: it dangles after client.reset() until
    // the next Launch sets it.
    FakeTransport* transport = nullptr;
    Server server;
    std::unique_ptr<GamesServiceClient> client;

    // To relaunch, reset the client first. The assignment below builds the new client before it
    // destroys the old one, and the two would then share one directory for a moment.
    void Launch() {
        auto t = std::make_unique<FakeTransport>();
        // Taken before t is moved into the client, after which t is empty.
        transport = t.get();
        transport->answer = [this](const HttpRequest& r) { return server(r); };
        client = std::make_unique<GamesServiceClient>(
            local, std::move(t), GamesServiceClient::Config{"http://127.0.0.1:1", dir, false, [this] { return now; }},
            services);
    }
    // Frames at 60 a second: the game's own loop, pumping once a frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            client->Pump();
            now += 1.0 / 60;
        }
    }
    // Sixty frames make a second, so Seconds(4) is 240 Pumps. A fraction of a frame is cut off.
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }
};

TEST_F(Client, SignsInByItselfAndDeliversEachReportOnceInOrder) {
    Launch();
    std::vector<bool> answers;
    for (const char* a : {"zarvik.ach.knifer", "zarvik.ach.bomber", "zarvik.ach.miner"})
        client->ReportProgress(a, 100, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_EQ(client->outbox().entries().size(), 3u) << "in the outbox before it is answered";
    // One Pump answers all three, because true means that the report is kept in the outbox, not
    // that the server has it.
    client->Pump();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    // Delivery takes several Pumps: the sign-in has to be answered before a report can carry its
    // token.
    Frames(10);
    EXPECT_EQ(server.sessions, 1);
    EXPECT_EQ(server.achievements,
              (std::vector<std::string>{"zarvik.ach.knifer", "zarvik.ach.bomber", "zarvik.ach.miner"}));
    EXPECT_TRUE(client->outbox().entries().empty());
    for (const auto& [id, times] : server.byRequest) EXPECT_EQ(times, 1) << id;
    EXPECT_EQ(client->link(), GamesServiceClient::Link::online);

    // The same achievement again is nothing new: it was sent once.
    client->ReportProgress("zarvik.ach.knifer", 100, {});
    EXPECT_TRUE(client->outbox().entries().empty());

    // What signs the player in never reaches the log.
    std::vector<std::string> notes;
    std::optional<std::string> error;
    // The client has already made its key in this directory, so this reads that key rather than
    // making another.
    const std::string secret = DeviceKey::LoadOrCreate(dir, notes, error).value().secret;
    for (const std::string& line : services.log.lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(server.token), std::string::npos) << line;
    }
    // The first request is the sign-in. Finding the secret in its body shows that the log was
    // searched for the secret really in use.
    const json body = json::parse(transport->seen.front().body);
    EXPECT_EQ(body["secret"], secret);
}

TEST_F(Client, AServerDownThenUpGetsEverythingOnceAcrossARelaunch) {
    server.down = true;
    Launch();
    client->ReportProgress("a", 100, {});
    client->ReportProgress("b", 100, {});
    // With pauses of exactly 1, 2, 4, 8 and 16 s the tries fall at about 0, 1, 3, 7 and 15 s and
    // the next at 31 s: five in this half minute, where one a frame would be 1800.
    Seconds(30);
    const size_t tries = transport->seen.size();
    EXPECT_GE(tries, 3u) << "it keeps trying";
    EXPECT_LE(tries, 8u) << "with a growing pause: 1, 2, 4, 8, 16 s";
    EXPECT_EQ(client->link(), GamesServiceClient::Link::offline);
    EXPECT_EQ(client->outbox().entries().size(), 2u);

    // The game is closed while the server is down, and opened again once it is up.
    client.reset();
    server.down = false;
    Launch();
    client->ReportProgress("c", 100, {});
    Frames(10);
    EXPECT_EQ(server.achievements, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(client->outbox().entries().empty());
    // Only what arrived while the server was up is counted, so the failed tries before the
    // relaunch add nothing here.
    EXPECT_EQ(server.byRequest.size(), 3u);
    for (const auto& [id, times] : server.byRequest) EXPECT_EQ(times, 1) << id;

    // The network comes back before the pause is out: tried at once.
    server.down = true;
    client->ReportProgress("d", 100, {});
    Seconds(20);
    server.down = false;
    // The server being up again is not enough, as the client is still in its pause. The transport
    // hands this signal over once, and the three frames after it last a twentieth of a second, far
    // less than the pause reached after 20 s.
    transport->networkBack = true;
    Frames(3);
    EXPECT_EQ(server.achievements.back(), "d");
}

TEST_F(Client, ASlowServerNeverHoldsTheFrameLoop) {
    Launch();
    // Requests are still accepted and stay in flight, but Take returns nothing, so the client sees
    // neither an answer nor a failure.
    transport->holding = true;
    client->ReportProgress("a", 100, {});
    // Sixty seconds of frames pass with the sign-in still unanswered: every Pump returned.
    Seconds(60);
    EXPECT_EQ(transport->inFlight(), 1u);
    EXPECT_EQ(client->link(), GamesServiceClient::Link::connecting);
    EXPECT_EQ(transport->seen.size(), 1u) << "one request on its way, not a pile of them";
    transport->holding = false;
    Frames(5);
    EXPECT_EQ(server.achievements, (std::vector<std::string>{"a"}));
}

TEST_F(Client, ASessionThatRunsOutSignsInAgainAndSendsOn) {
    Launch();
    // Lets the first sign-in finish, so that the client holds token-1 when the server stops
    // accepting it.
    Frames(3);
    server.token = "token-2";  // the server forgot the old one
    client->ReportProgress("a", 100, {});
    Frames(10);
    // The report is refused with 401, which leads to a second sign-in and a resend. It stays in
    // the outbox meanwhile, and the server notes it once.
    EXPECT_EQ(server.sessions, 2);
    EXPECT_EQ(server.achievements, (std::vector<std::string>{"a"}));
}

TEST_F(Client, ARunGoesOnceAndItsVerdictComesBackEvenWhenRefused) {
    Launch();
    fs::create_directories(dir / "recordings");
    // The entry holds only the file's name, so the recording has to be in this folder by the time
    // it is sent.
    Write(dir / "recordings" / "r.gz", "gzipped bytes");
    // One run for two boards makes two entries that share a recording. The request ids come back
    // in the order of the boards, so requests[0] is the one for best.
    auto sent = client->SubmitRun({{{"best", ""}, {"daily-2025-03-01", "run-3"}}, {"r.gz"}, 40, 2, 900});
    ASSERT_EQ(sent.requests.size(), 2u);
    EXPECT_TRUE(client->NewsOf(sent.requests[0]).waiting);
    Frames(10);
    // Entries go out in order, so the first request to /v1/runs is the one for best. Asking for a
    // verdict goes to /v1/runs/run-7 and does not match.
    const json body = json::parse(std::find_if(transport->seen.begin(), transport->seen.end(), [](auto& r) {
                                      return r.url.ends_with("/v1/runs");
                                  })->body);
    EXPECT_EQ(body["board"], "best");
    // Base64 of the file's 13 bytes: four groups of three and one byte left over, hence the two =
    // signs.
    EXPECT_EQ(body["recordings"], json::array({"Z3ppcHBlZCBieXRlcw=="}));
    EXPECT_EQ(body["score"], 40);
    EXPECT_FALSE(body.contains("run")) << "the all-time board's run gets its id from the server";
    Seconds(4);  // the verdict is asked after
    auto news = client->NewsOf(sent.requests[0]);
    EXPECT_FALSE(news.waiting);
    ASSERT_TRUE(news.verdict);
    EXPECT_EQ(news.verdict->status, "verified");
    EXPECT_EQ(news.verdict->rank, 12);
    EXPECT_EQ(news.verdict->total, 340);
    EXPECT_FALSE(fs::exists(dir / "recordings" / "r.gz")) << "gone with its last entry";
    ASSERT_TRUE(client->Untold());
    // Marking is kept on disk; otherwise the relaunch below would announce the same verdict again.
    client->MarkTold(client->Untold()->run);
    // Told once: the next launch does not say it again.
    client.reset();
    Launch();
    EXPECT_FALSE(client->Untold());

    // Unlike status 0, which is tried again, and 401, which leads to a new sign-in, a 400 ends the
    // entry, and the server's reason becomes part of the verdict.
    server.refuseRuns = 400;
    Write(dir / "recordings" / "s.gz", "more bytes");
    sent = client->SubmitRun({{{"best", ""}}, {"s.gz"}, 1, 1, 10});
    Frames(10);
    news = client->NewsOf(sent.requests[0]);
    ASSERT_TRUE(news.verdict);
    EXPECT_EQ(news.verdict->status, "rejected");
    EXPECT_EQ(news.verdict->reason, "update the game");
    EXPECT_TRUE(client->outbox().entries().empty()) << "a refusal is final: never sent again";
}

TEST_F(Client, AFullDiskKeepsTheOutboxAsItWasAndTellsThePlayerOnce) {
    server.down = true;
    Launch();
    client->ReportProgress("a", 100, {});
    Frames(2);
    const std::string before = Read(dir / "outbox.txt");
    std::vector<bool> answers;
    {
        // Half the present size is too little even for the outbox as it stands, so any rewrite
        // fails partway. A file rewritten in place would be left cut short, which the comparison
        // with `before` would show.
        FileSizeLimit full(before.size() / 2);
        client->ReportProgress("b", 100, [&](bool ok) { answers.push_back(ok); });
        client->ReportProgress("c", 100, [&](bool ok) { answers.push_back(ok); });
        Frames(2);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "not kept: the report failed";
    EXPECT_EQ(Read(dir / "outbox.txt"), before);
    // The two refused reports are gone from memory as well, so memory and file still agree.
    EXPECT_EQ(client->outbox().entries().size(), 1u);
    ASSERT_EQ(services.notices.size(), 1u) << "said once, as a save that cannot be written is";
    EXPECT_NE(services.notices.front().find("Progress cannot be saved"), std::string::npos);
}

TEST_F(Client, AnOutboxOutOfReachIsToldOnceAndWhatIsToldStillGoes) {
    server.down = true;
    Launch();
    // Goes to two places: the outbox file, which is about to become unreadable, and the local
    // records, from which it is sent after the relaunch.
    client->ReportProgress("a", 100, {});
    Frames(2);
    client.reset();
    const std::string before = Read(dir / "outbox.txt");
    server.down = false;
    std::optional<zarvik::OutOfReachFile> guard(std::in_place, dir / "outbox.txt");
    // Where the file can still be read, the test would prove nothing, so it is skipped rather than
    // failed.
    if (!guard->holds()) GTEST_SKIP() << zarvik::OutOfReachFile::kWhyNot;
    Launch();
    std::vector<bool> answers;
    client->ReportProgress("b", 100, [&](bool ok) { answers.push_back(ok); });
    client->ReportProgress("c", 100, [&](bool ok) { answers.push_back(ok); });
    Frames(10);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    // This run's from memory, and the medal the local records hold, for a player the outbox cannot name.
    EXPECT_EQ(server.achievements, (std::vector<std::string>{"b", "c", "a"}));
    ASSERT_EQ(services.notices.size(), 1u);
    EXPECT_NE(services.notices.front().find("Permission denied. It is left as it is"), std::string::npos)
        << services.notices.front();
    // The test has to be able to read the file itself, so the guard goes before the comparison.
    guard.reset();
    EXPECT_EQ(Read(dir / "outbox.txt"), before) << "its entry waits there for a launch that can read it";
    EXPECT_FALSE(fs::exists(dir / "outbox.txt.bad"));
}

TEST_F(Client, ADeviceKeyOutOfReachIsLeftAsItIsAndTheRunPlaysOffline) {
    Launch();
    Frames(5);
    // The key file exists by now, since signing in needs it; the steps below depend on that.
    ASSERT_EQ(server.sessions, 1);
    client.reset();
    const std::string key = Read(dir / DeviceKey::kFileName);
    std::optional<zarvik::OutOfReachFile> guard(std::in_place, dir / DeviceKey::kFileName);
    if (!guard->holds()) GTEST_SKIP() << zarvik::OutOfReachFile::kWhyNot;
    Launch();
    client->ReportProgress("a", 100, {});
    std::optional<std::string> why;
    // A recording can be fetched only with a session. With no sign-in possible the callback has to
    // come with a reason, or its caller would wait for ever.
    client->FetchRecording("run-7", [&](std::optional<std::string>, const std::string& w) { why = w; });
    Seconds(5);
    EXPECT_EQ(server.sessions, 1) << "a stranger's identity would take the player's runs";
    EXPECT_EQ(client->link(), GamesServiceClient::Link::offline);
    EXPECT_EQ(why, "offline") << "what waits for a session is answered";
    EXPECT_EQ(client->outbox().entries().size(), 1u) << "it waits for a launch that can sign in";
    ASSERT_EQ(services.notices.size(), 1u);
    EXPECT_NE(services.notices.front().find("Permission denied. It is left as it is"), std::string::npos);
    guard.reset();
    EXPECT_EQ(Read(dir / DeviceKey::kFileName), key) << "nothing moved, nothing written over";
    EXPECT_FALSE(fs::exists(dir / "device.key.bad"));
    client.reset();
    // With the key readable again the same player signs in, and the entry left in the outbox goes
    // out.
    Launch();
    Frames(10);
    EXPECT_EQ(server.achievements, (std::vector<std::string>{"a"}));
}

TEST_F(Client, MedalsWonBeforeTheServiceReachTheNewPlayerOnce) {
    local.ReportProgress("zarvik.ach.knifer", 100, {});
    // The local records take the medal in before any client exists, so the client has to find it
    // there at launch.
    local.Pump();
    Launch();
    Frames(10);
    EXPECT_EQ(server.achievements, (std::vector<std::string>{"zarvik.ach.knifer"}));
    client.reset();
    Launch();
    Frames(10);
    // The outbox keeps the player's id, so a relaunch knows that this player was already given the
    // local medals.
    EXPECT_EQ(server.achievements.size(), 1u) << "the same player next time: nothing again";
}

}  // namespace
}  // namespace zarvik::testing
