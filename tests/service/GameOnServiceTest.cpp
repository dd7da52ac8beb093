// The game's own program on the real games service: bot runs verified once each, the day's ranked
// run on the day's board, a server that is not there and then is, kills at random moments, a
// damaged outbox, a server that never answers. Each test starts the server on a free loopback port
// with a data directory of its own, and reads its log (a line for each verdict).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "ServerHarness.h"
#include "harness/OutboxLines.h"
#include "harness/Programs.h"

namespace fs = std::filesystem;
using nlohmann::json;
using zarvik::server::test::ServerProcess;

namespace {

const std::string kZarvik = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik";

using zarvik::testing::ReadFile;
using zarvik::testing::UnusedPort;

std::string Shell(const std::string& cmd, const std::string& log) {
    return zarvik::testing::Shell(cmd, nullptr, log);
}

class GameOnService : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<ServerProcess> server;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zarvik-onservice-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "game");
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--data-dir", (dir / "server").string(), "--workers", "2"}, true, 0,
            (dir / "server.log").string());
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
    // The game, on its data directory and the server (or `url`).
    std::string Game(const std::string& args, const std::string& url = "") const {
        return Shell(kZarvik + " --data-dir " + (dir / "game").string() + " --games-service " +
                         (url.empty() ? Url() : url) + " " + args,
                     (dir / "game.log").string());
    }
    // A launch that waits until everything told has gone and every verdict has come.
    json Settle(const std::string& args = "") const {
        const fs::path script = dir / "settle.txt";
        std::ofstream(script) << "wait-service\n";
        return json::parse(Game("--script " + script.string() + " --dump - " + args));
    }
    json Outbox() const { return zarvik::testing::OutboxLines(dir / "game" / "outbox.txt"); }
    // The runs the server has verified, with how often each was.
    std::map<std::string, int> Verified() const {
        std::map<std::string, int> out;
        std::istringstream log(ReadFile(dir / "server.log"));
        std::string line;
        // "zarvik-server: run RUN verified: score ..."
        while (std::getline(log, line)) {
            const size_t at = line.find(": run ");
            const size_t verified = line.find(" verified:");
            if (at != std::string::npos && verified != std::string::npos && verified > at + 6)
                ++out[line.substr(at + 6, verified - at - 6)];
        }
        return out;
    }
    size_t RunsPlayed() const {
        const std::string log = ReadFile(dir / "game.log");
        size_t n = 0;
        for (size_t at = log.find("a run in the outbox"); at != std::string::npos;
             at = log.find("a run in the outbox", at + 1))
            ++n;
        return n;
    }
};

TEST_F(GameOnService, BotRunsAreVerifiedOnceAndTheDaysRankedRunStandsOnTheDaysBoard) {
    Game("--bot --headless --daily --games 2 --seed 5 --verbose");
    const json dump = Settle();
    EXPECT_EQ(dump["gamesService"]["link"], "online");
    EXPECT_EQ(dump["gamesService"]["outbox"], 0);
    const json outbox = Outbox();
    ASSERT_EQ(outbox["verdicts"].size(), 3u) << "the ranked daily on two boards, the second only on the all-time one";
    std::set<std::string> boards;
    for (const json& v : outbox["verdicts"]) {
        EXPECT_EQ(v["status"], "verified") << v.dump();
        boards.insert(v["board"].get<std::string>());
    }
    EXPECT_EQ(boards.size(), 2u);
    const std::string today = outbox["rankedDay"];
    EXPECT_TRUE(boards.count("daily-" + today));
    for (const auto& [run, times] : Verified()) EXPECT_EQ(times, 1) << run;
    EXPECT_EQ(Verified().size(), 3u);

    // The day's board holds the player once, ranked; the all-time one too.
    auto player = zarvik::server::test::Client::SignIn(server->port(), "looker");
    const json day = player.Get("/v1/boards/daily-" + today + "/entries?limit=10").body;
    ASSERT_EQ(day["entries"].size(), 1u);
    EXPECT_EQ(day["entries"][0]["player"], dump["gamesService"]["player"]);
    EXPECT_EQ(player.Get("/v1/boards/best/entries?limit=10").body["entries"].size(), 1u);
}

TEST_F(GameOnService, TheDaysRankedRunOverTwoLaunchesIsVerifiedOnTheDaysBoard) {
    // Closed in the middle of the day's run, and opened again to finish it.
    Game("--bot --headless --daily --games 1 --seed 6 --frames 3000 --verbose");
    ASSERT_TRUE(fs::exists(dir / "game" / "run_chain.txt"));
    Game("--bot --headless --games 1 --seed 6 --verbose");
    Settle();
    const json outbox = Outbox();
    ASSERT_EQ(outbox["verdicts"].size(), 2u) << outbox.dump();
    for (const json& v : outbox["verdicts"]) EXPECT_EQ(v["status"], "verified") << v.dump();
    EXPECT_EQ(Verified().size(), 2u) << "the day's board's run and the all-time one's";
    EXPECT_NE(ReadFile(dir / "game.log").find("LoadingGame"), std::string::npos) << "the second launch continued it";
}

TEST_F(GameOnService, ARunOverThreeLaunchesIsVerifiedWhateverTheMiddleOneSaved) {
    // The middle launch saves once only: the third starts from its first save, whose backup
    // (as its replay leaves it) is the file the middle one started from.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(UnusedPort());
    Game("--bot --headless --games 1 --seed 6 --frames 3000", nowhere);
    Game("--bot --headless --games 1 --seed 6 --frames 200", nowhere);
    const json chain = json::parse(ReadFile(dir / "game" / "run_chain.txt"));
    ASSERT_EQ(chain["links"].size(), 2u);
    ASSERT_EQ(chain["saves"].size(), 1u) << "the middle launch saved once";
    Game("--bot --headless --games 1 --seed 6");
    Settle();
    const json outbox = Outbox();
    ASSERT_EQ(outbox["verdicts"].size(), 1u) << outbox.dump();
    EXPECT_EQ(outbox["verdicts"][0]["status"], "verified") << outbox["verdicts"][0].dump();
}

TEST_F(GameOnService, AServerNotThereThenThereGetsEverythingOnce) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(UnusedPort());
    Game("--bot --headless --games 2 --seed 8 --verbose", nowhere);
    ASSERT_EQ(RunsPlayed(), 2u);
    EXPECT_EQ(Outbox()["entries"].size(), 2u + 0u) << Outbox().dump();
    EXPECT_TRUE(Verified().empty());
    Settle();
    EXPECT_TRUE(Outbox()["entries"].empty());
    const auto verified = Verified();
    EXPECT_EQ(verified.size(), 2u);
    for (const auto& [run, times] : verified) EXPECT_EQ(times, 1) << run;
}

TEST_F(GameOnService, KillsAtRandomMomentsLoseNoEntryAndSendNoneTwice) {
    std::mt19937 random(20260104);
    std::set<std::string> entered;  // the runs' outbox entries seen at any moment
    auto look = [&] {
        if (!fs::exists(dir / "game" / "outbox.txt")) return;
        const json o = zarvik::testing::OutboxLines(dir / "game" / "outbox.txt");
        ASSERT_FALSE(o.is_discarded()) << "never half written";
        for (const json& e : o["entries"])
            if (e["kind"] == "run") entered.insert(e["id"].get<std::string>());
        for (const json& v : o["verdicts"]) entered.insert(v["request"].get<std::string>());
    };
    for (int i = 0; i < 8; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string data = (dir / "game").string(), url = Url(), seed = std::to_string(30 + i);
            execl(kZarvik.c_str(), kZarvik.c_str(), "--bot", "--headless", "--games", "1", "--seed", seed.c_str(),
                  "--data-dir", data.c_str(), "--games-service", url.c_str(), nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 400)(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        look();
    }
    Settle();
    look();
    ASSERT_FALSE(entered.empty()) << "some kills came after a run ended";
    const json outbox = Outbox();
    EXPECT_TRUE(outbox["entries"].empty());
    EXPECT_FALSE(fs::exists(dir / "game" / "outbox.txt.bad"));
    // Every entry that was ever in the outbox ended verified, and no resend made a second run.
    std::set<std::string> answered, runs;
    for (const json& v : outbox["verdicts"]) {
        answered.insert(v["request"].get<std::string>());
        runs.insert(v["run"].get<std::string>());
        EXPECT_EQ(v["status"], "verified") << v.dump();
    }
    EXPECT_EQ(answered, entered);
    const auto verified = Verified();
    EXPECT_EQ(verified.size(), runs.size());
    for (const auto& [run, times] : verified) {
        EXPECT_EQ(times, 1) << run;
        EXPECT_TRUE(runs.count(run)) << run;
    }
}

TEST_F(GameOnService, ADamagedOutboxLineIsKeptAsideAndTheRestGoes) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(UnusedPort());
    Game("--bot --headless --games 2 --seed 8", nowhere);
    ASSERT_EQ(Outbox()["entries"].size(), 2u);
    // A line cut short between the two runs' entries, as a disk's damage leaves one.
    std::string text = ReadFile(dir / "game" / "outbox.txt");
    const size_t second = text.find("\n{\"entry\"", text.find("{\"entry\"")) + 1;
    text.insert(second, "{\"entry\": {\"id\": \"x-\n");
    std::ofstream(dir / "game" / "outbox.txt") << text;
    Settle("--verbose");
    EXPECT_EQ(ReadFile(dir / "game" / "outbox.txt.bad"), text);
    EXPECT_TRUE(Outbox()["entries"].empty());
    EXPECT_EQ(Verified().size(), 2u) << "both runs beside the bad line went";
    EXPECT_NE(ReadFile(dir / "game.log").find("Outbox damaged: line 3 "), std::string::npos);
}

TEST_F(GameOnService, AServerThatNeverAnswersHoldsNoFrame) {
    // A peer that takes the connection and the request, and says nothing for half a minute.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(listener, 8);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    std::atomic<bool> stop{false};
    std::vector<int> held;
    std::thread peer([&] {
        while (!stop) {
            const int c = ::accept(listener, nullptr, nullptr);
            if (c >= 0) held.push_back(c);
        }
    });
    // Six thousand frames, a hundred seconds of play, all while the sign-in waits for its answer.
    const json dump = json::parse(Game("--headless --frames 6000 --dump -", silent));
    EXPECT_EQ(dump["gamesService"]["link"], "connecting") << "the answer never came, and every frame went on";
    stop = true;
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    peer.join();
    for (int c : held) ::close(c);
}

}  // namespace
