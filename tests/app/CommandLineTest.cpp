// The program as tools outside the project run it: flags, statuses, scripts and the dump.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int status;
    std::string out;
};

RunResult Zarvik(const std::string& args) {
    std::string cmd = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zarvik-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Script(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p.string();
    }
    nlohmann::json Dump() {
        std::ifstream in(dir / "dump.json");
        return nlohmann::json::parse(in);
    }
    std::string Common() { return "--headless --seed 5 --data-dir " + (dir / "data").string(); }
    fs::path dir;
};
}  // namespace

TEST_F(CommandLine, HelpAndVersionExitZero) {
    RunResult h = Zarvik("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("--headless"), std::string::npos);
    RunResult v = Zarvik("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("zarvik "), std::string::npos);
}

TEST_F(CommandLine, AnUnknownOptionOrABadValueExitsTwoWithAMessage) {
    for (const char* bad : {"--no-such-flag", "--frames ten", "--seed -3x", "--script /no/such/file"}) {
        RunResult r = Zarvik(std::string(bad) + " --headless");
        EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
        EXPECT_NE(r.out.find("zarvik:"), std::string::npos) << bad;
    }
}

TEST_F(CommandLine, AHeadlessRunPrintsOneSummaryLine) {
    RunResult r = Zarvik(Common() + " --frames 30");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("zarvik headless: seed 5, 30 frames"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.txt"));
}

TEST_F(CommandLine, ABadScriptLineStopsTheRunWithItsNumberAndTheDumpIsStillWritten) {
    std::string s = Script("wait 2\n# a comment\nwalk 3 4\n");
    RunResult r = Zarvik(Common() + " --script " + s + " --dump " + (dir / "dump.json").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "dump.json"));
}

TEST_F(CommandLine, TheDumpCarriesEveryKeyToolsRead) {
    std::string s = Script("wait 3\n");
    RunResult r = Zarvik(Common() + " --script " + s + " --dump " + (dir / "dump.json").string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = Dump();
    for (const char* key : {"level", "score", "lifes", "stamina", "shield", "invisible", "holdPlayer", "gameStart",
                            "gamePaused", "infinite", "frame", "activeCharacter", "hand", "actionCard", "objects",
                            "cycle", "doorOpen", "turnList", "turnIndex", "log", "screen", "ending", "subtitle",
                            "tutorialStep"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["frame"], 4);  // the run ends one frame after the last line
    EXPECT_EQ(j["hand"].size(), 4u);
}

TEST_F(CommandLine, TheBotWithoutADataDirectoryLeavesThePlayersFilesAlone) {
    // The player's data directory (from XDG_DATA_HOME) with a game in progress and a record.
    fs::path home = dir / "share";
    fs::create_directories(home / "zarvik");
    std::ofstream(home / "zarvik" / "prefs.txt") << "BestScore=900\nSavedGame=1\n";
    fs::path runtime = dir / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::string env = "XDG_DATA_HOME=" + home.string() + " XDG_RUNTIME_DIR=" + runtime.string() + " ";
    std::string cmd =
        env + std::string(ZARVIK_BINARY_DIR) + "/app/zarvik --bot --games 1 --seed 3 --headless > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(home / "zarvik" / "prefs.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "BestScore=900\nSavedGame=1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "zarvik"), fs::directory_iterator()), 1)
        << "the bot wrote into the player's data directory";
    EXPECT_TRUE(fs::is_empty(runtime)) << "the bot's scratch directory was left behind";
}

// A bot run cut short counts the game it stopped in; one that played its games out has none stopped.
TEST_F(CommandLine, TheBotsSummaryCountsTheGameItStoppedIn) {
    RunResult r = Zarvik("--bot --until-level 2 --seed 1 --headless --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(j["games"], 1);
    EXPECT_EQ(j["stopped"], 1);
    EXPECT_EQ(j["levelsReached"], nlohmann::json({{"2", 1}}));
    EXPECT_GT(j["turnCycles"].get<int>(), 0);
    EXPECT_GT(j["bestScore"].get<int>(), 0);

    r = Zarvik("--bot --games 1 --seed 1 --headless");
    ASSERT_EQ(r.status, 0) << r.out;
    j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(j["games"], 1);
    EXPECT_FALSE(j.contains("stopped"));
}

// The script's keys and long press: a bad one names its line; --help lists the controls.
TEST_F(CommandLine, TheKeyAndLongPressLinesAndTheControlsInTheHelp) {
    for (const char* bad : {"key f12\n", "key\n", "long-press 1\n", "long-press a b\n"}) {
        RunResult r = Zarvik(Common() + " --script " + Script(std::string("wait 1\n") + bad));
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("line 2"), std::string::npos) << bad << r.out;
    }
    RunResult ok = Zarvik(Common() + " --script " + Script("key tab\nkey shift-tab\nlong-press 4 4\nkey esc\n"));
    EXPECT_EQ(ok.status, 0) << ok.out;
    RunResult help = Zarvik("--help");
    for (const char* word : {"mouse", "w a s d", "enter", "tab", "esc", "F11"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}
