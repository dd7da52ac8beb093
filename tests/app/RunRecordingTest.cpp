// Every run played with a games service configured is recorded into the data directory and
// reaches the outbox as recordings that replay, with the game's own `--replay`, to exactly the
// score, level and frames claimed; a run over two launches is a chain whose first link ends
// where its last save left the bytes the second starts from. The server is not needed for any
// of it: these runs point at a loopback port nothing listens on, so all of it waits in the outbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "harness/OutOfReachFile.h"
#include "harness/OutboxLines.h"
#include "harness/Programs.h"
#include "platform/online/Gzip.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kZarvik = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik";

using zarvik::testing::ReadFile;
using zarvik::testing::Shell;
using zarvik::testing::UnusedPort;

class RunRecording : public ::testing::Test {
protected:
    fs::path dir;
    std::string service;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zarvik-runs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        service = "--games-service http://127.0.0.1:" + std::to_string(UnusedPort());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Data() const { return dir / "data"; }
    json Outbox() const { return zarvik::testing::OutboxLines(Data() / "outbox.txt"); }
    std::vector<json> Runs() const {
        std::vector<json> out;
        const json outbox = Outbox();
        for (const json& e : outbox["entries"])
            if (e["kind"] == "run") out.push_back(e);
        return out;
    }
    std::string Link(const std::string& gz) const {
        auto text = zarvik::Gzip::Decompress(ReadFile(Data() / "recordings" / gz), 64u << 20);
        EXPECT_TRUE(text) << gz;
        return text.value_or("");
    }
    // The final dump of a recording played by the game's own replay, in a fresh data directory.
    json Replay(const std::string& text, const fs::path& into) const {
        const fs::path file = dir / "link.replay";
        std::ofstream(file, std::ios::binary) << text;
        fs::remove_all(into);
        return json::parse(Shell(kZarvik + " --replay " + file.string() + " --data-dir " + into.string()));
    }
};

uint64_t EndOf(const std::string& replay) {
    const size_t at = replay.rfind("\nend ");
    return at == std::string::npos ? 0 : std::stoull(replay.substr(at + 5));
}

TEST_F(RunRecording, EveryRunReplaysToWhatItClaims) {
    int status = 0;
    Shell(kZarvik + " --bot --headless --games 3 --seed 4 --data-dir " + Data().string() + " " + service, &status);
    ASSERT_EQ(status, 0);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 3u) << "one for each game, each for the all-time board";
    for (const json& r : runs) {
        ASSERT_EQ(r["recordings"].size(), 1u);
        const std::string text = Link(r["recordings"][0]);
        EXPECT_EQ(text.rfind("zarvik-replay 1 seed ", 0), 0u);
        EXPECT_EQ(text.find("\nfile "), std::string::npos) << "a new run starts from no saved game";
        const json d = Replay(text, dir / "replayed");
        EXPECT_EQ(r["data"]["board"], "best");
        EXPECT_EQ(d["score"], r["data"]["score"]);
        EXPECT_EQ(d["level"], r["data"]["level"]);
        EXPECT_EQ(EndOf(text), r["data"]["frames"].get<uint64_t>());
        EXPECT_EQ(d["screen"], "gameOver");
    }
    EXPECT_FALSE(fs::exists(Data() / "run_chain.txt")) << "no run under way";
    // Nothing but the outbox's own recordings is left behind.
    size_t files = 0;
    for (const auto& f : fs::directory_iterator(Data() / "recordings")) {
        EXPECT_EQ(f.path().extension(), ".gz") << f.path();
        ++files;
    }
    EXPECT_EQ(files, 3u);
}

TEST_F(RunRecording, ARunOverTwoLaunchesIsAChainCutAtItsLastSave) {
    const std::string bot =
        kZarvik + " --bot --headless --games 1 --seed 9 --data-dir " + Data().string() + " " + service;
    // The first launch stops in the middle of the run (as a window closed mid-run does).
    Shell(bot + " --frames 3000");
    ASSERT_TRUE(fs::exists(Data() / "run_chain.txt"));
    ASSERT_TRUE(Runs().empty());
    // The second continues it to its game over.
    Shell(bot);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const json& r = runs[0];
    ASSERT_EQ(r["recordings"].size(), 2u);
    const std::string first = Link(r["recordings"][0]), second = Link(r["recordings"][1]);
    EXPECT_EQ(first.find("\nfile "), std::string::npos);
    const size_t at = second.find("\nfile SavedGameboard.zvk ");
    ASSERT_NE(at, std::string::npos) << "the second link continues the saved game";
    const size_t from = at + std::string("\nfile SavedGameboard.zvk ").size();
    const std::string hex = second.substr(from, second.find('\n', from) - from);

    // The first link, replayed, leaves exactly the bytes the second starts from.
    Replay(first, dir / "first");
    const std::string saved = ReadFile(dir / "first" / "SavedGameboard.zvk");
    std::string savedHex;
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : saved) {
        savedHex += kHex[c >> 4];
        savedHex += kHex[c & 0xF];
    }
    EXPECT_EQ(savedHex, hex);
    const json d = Replay(second, dir / "second");
    EXPECT_EQ(d["score"], r["data"]["score"]);
    EXPECT_EQ(d["level"], r["data"]["level"]);
    EXPECT_EQ(EndOf(first) + EndOf(second), r["data"]["frames"].get<uint64_t>());
}

TEST_F(RunRecording, AGameContinuedFromElsewherePlaysUnrankedAndSaysSo) {
    fs::copy_file(fs::path(ZARVIK_TEST_DATA) / "saves" / "midgame-slots-1-3-null.zvk", Data() / "SavedGameboard.zvk");
    std::ofstream(Data() / "prefs.txt") << "Intro=1\nSavedGame=1\nTutorialDone=1\n";
    const std::string out = Shell(kZarvik + " --bot --headless --games 1 --seed 2 --data-dir " + Data().string() + " " +
                                  service + " --dump -");
    EXPECT_NE(out.find("NOT RANKED"), std::string::npos) << "told in the notice";
    EXPECT_TRUE(Runs().empty()) << "nothing goes to the boards";
    EXPECT_FALSE(fs::exists(Data() / "run_chain.txt"));
}

TEST_F(RunRecording, AChainOutOfReachIsLeftAsItIsWithTheLinksItNames) {
    const std::string bot =
        kZarvik + " --bot --headless --games 1 --seed 9 --data-dir " + Data().string() + " " + service;
    Shell(bot + " --frames 3000");
    const std::string chain = ReadFile(Data() / "run_chain.txt");
    const json links = json::parse(chain)["links"];
    ASSERT_EQ(links.size(), 1u);
    std::string out;
    {
        zarvik::OutOfReachFile guard(Data() / "run_chain.txt");
        if (!guard.holds()) GTEST_SKIP() << zarvik::OutOfReachFile::kWhyNot;
        out = Shell(zarvik::OutOfReachFile::Without(bot + " --dump -"));
    }
    EXPECT_NE(out.find("Permission denied. It is left as it is; a run continued from it plays unranked"),
              std::string::npos)
        << out;
    EXPECT_EQ(ReadFile(Data() / "run_chain.txt"), chain) << "nothing moved, nothing written over";
    EXPECT_FALSE(fs::exists(Data() / "run_chain.txt.bad"));
    EXPECT_TRUE(fs::exists(Data() / "recordings" / links[0].get<std::string>())) << "the link it names stays";
    EXPECT_TRUE(Runs().empty()) << "the run continued without its chain goes to no board";
}

TEST_F(RunRecording, WithoutAServiceNothingNewIsWritten) {
    Shell(kZarvik + " --bot --headless --games 1 --seed 4 --data-dir " + Data().string());
    for (const char* f : {"outbox.txt", "device.key", "run_chain.txt", "recordings"})
        EXPECT_FALSE(fs::exists(Data() / f)) << f;
    int status = 0;
    Shell(kZarvik + " --headless --games-service ftp://example --frames 1", &status);
    EXPECT_EQ(status, 2);
    Shell(kZarvik + " --headless --record " + (dir / "x.replay").string() + " " + service, &status);
    EXPECT_EQ(status, 2) << "a launch's recording cannot follow runs started in scenes of their own";
}

}  // namespace
