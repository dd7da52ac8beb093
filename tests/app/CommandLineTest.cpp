// The program as tools outside the project run it: flags, statuses, scripts and the dump.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/RulesVersion.h"
#include "harness/OutOfReachFile.h"
#include "platform/DirectoryLock.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int status;
    std::string out;
};

// The build has to define ZARVIK_BINARY_DIR, and the program must already be built there when
// these tests run.
const std::string kZarvik = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik";

// A shell command's standard output and exit status (-1 when a signal ended it).
RunResult Shell(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The loop above reads to the end first: pclose closes the pipe before it waits, so a child
    // still writing could be ended by SIGPIPE.
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// Standard error is folded into the output, so a test can search for messages from either stream.
// The arguments pass through the shell, which is how a quoted ' -5' keeps its leading space.
RunResult Zarvik(const std::string& args) {
    return Shell(kZarvik + " " + args + " 2>&1");
}

// Gives each test a directory named after it, so the tests here don't disturb one another's files.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zarvik-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left if it ended before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Script(const std::string& text) {
        fs::path p = dir / "script.txt";
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is handed out. A second call in the same test overwrites the first script.
        std::ofstream(p) << text;
        return p.string();
    }
    nlohmann::json Dump() {
        // A missing or malformed dump makes the parse throw, which fails the test.
        std::ifstream in(dir / "dump.json");
        return nlohmann::json::parse(in);
    }
    // SetUp does not create the "data" directory, so a run with these options starts without one
    // unless the test makes it.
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
    EXPECT_NE(v.out.find("(rules " + std::string(zarvik::kRulesVersion) + ")"), std::string::npos) << v.out;
}

// 18446744073709551616 and the long hex value are both 2^64, one past the largest 64-bit number.
// 4294967496 is 2^32 + 200 and would pass for 200 if cut to 32 bits. /dev/zero never reaches an
// end of file, so reading a script has to stop by itself.
TEST_F(CommandLine, AnUnknownOptionOrABadValueExitsTwoWithAMessage) {
    // Numbers past what their option takes are refused, never clamped or wrapped round: in hex, after
    // a space, or past what an int holds.
    for (const char* bad :
         {"--no-such-flag", "--frames ten", "--seed -3x", "--seed -5", "--seed 18446744073709551616",
          "--seed 0x10000000000000000", "--seed ' -5'", "--size 4294967496x900", "--size 1600x4294967496",
          "--size 1600x900x", "--script /no/such/file", "--script /dev/zero"}) {
        // With --headless added, a value accepted by mistake leads to a run without a window.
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

TEST_F(CommandLine, TheBotWithoutADataDirectoryOrWithAnEmptyOneLeavesThePlayersFilesAlone) {
    // The player's data directory (from XDG_DATA_HOME) with a game in progress and a record.
    fs::path home = dir / "share";
    fs::create_directories(home / "zarvik");
    std::ofstream(home / "zarvik" / "prefs.txt") << "BestScore=900\nSavedGame=1\n";
    fs::path runtime = dir / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::string env = "XDG_DATA_HOME=" + home.string() + " XDG_RUNTIME_DIR=" + runtime.string() + " ";
    std::string cmd = env + kZarvik + " --bot --games 1 --seed 3 --headless > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(home / "zarvik" / "prefs.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "BestScore=900\nSavedGame=1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "zarvik"), fs::directory_iterator()), 1)
        << "the bot wrote into the player's data directory";
    EXPECT_TRUE(fs::is_empty(runtime)) << "the bot's scratch directory was left behind";

    // An empty --data-dir (a caller's unset variable) is refused, not taken for the player's own.
    const RunResult empty = Shell(env + kZarvik + " --bot --games 1 --seed 3 --headless --data-dir '' 2>&1");
    EXPECT_EQ(empty.status, 2) << empty.out;
    EXPECT_NE(empty.out.find("zarvik: --data-dir: a data directory is a path, not empty"), std::string::npos)
        << empty.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "zarvik"), fs::directory_iterator()), 1)
        << "the bot wrote into the player's data directory";
}

// A bot run cut short counts the game it stopped in; one that played its games out has none stopped.
TEST_F(CommandLine, TheBotsSummaryCountsTheGameItStoppedIn) {
    RunResult r = Zarvik("--bot --until-level 2 --seed 1 --headless --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.out;
    // Log text may come before the summary, so parsing starts at the first brace. Parse accepts
    // nothing but whitespace after the value, so the summary must also come last.
    nlohmann::json j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(j["games"], 1);
    EXPECT_EQ(j["stopped"], 1);
    // The nested braces build an object with the key "2" and the value 1: one game got as far as
    // level 2.
    EXPECT_EQ(j["levelsReached"], nlohmann::json({{"2", 1}}));
    EXPECT_GT(j["turnCycles"].get<int>(), 0);
    EXPECT_GT(j["bestScore"].get<int>(), 0);

    r = Zarvik("--bot --games 1 --seed 1 --headless");
    ASSERT_EQ(r.status, 0) << r.out;
    j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(j["games"], 1);
    // The key is left out altogether, not written as 0.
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

namespace {
// Every file of a directory with its size and modification time: what "untouched" means.
std::map<std::string, std::pair<uintmax_t, long long>> Listing(const fs::path& dir) {
    // The map sorts by name, so two listings compare equal whatever order the directory is read
    // in, and a file added or removed shows as a differing key.
    std::map<std::string, std::pair<uintmax_t, long long>> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        // The time is kept in nanoseconds, so a rewrite within the same second can still show: 2 s
        // and 5 ns become 2000000005.
        out[e.path().filename().string()] = {static_cast<uintmax_t>(st.st_size),
                                              static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return out;
}

// The game started in the background (standard output and error thrown away).
pid_t Start(const std::vector<std::string>& args) {
    const std::string& binary = kZarvik;
    // Returns twice: 0 in the child, which goes on to become the game, and the child's id in the
    // parent, or -1 on failure. The caller has to check for that, then end the child and wait for
    // it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the flushing of output
        // buffers that the child copied from the test process; 127 is the shell's status for a
        // command not found.
        _exit(127);
    }
    return pid;
}
}  // namespace

TEST_F(CommandLine, ASecondGameOnADataDirectoryInUseSaysSoAndTouchesNothing) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.txt") << "BestScore=900\nSavedGame=1\nTutorialDone=1\n";
    std::ofstream(data / "prefs.txt.4194000.tmp") << "left by a killed game";
    {
        // The test process itself plays the first game's part, and the lock lasts until the end of
        // this block.
        zarvik::DirectoryLock held(data);  // the first game
        ASSERT_EQ(held.state(), zarvik::DirectoryLock::State::held);
        // Listed once the lock is held, so anything that locking itself changes in the directory
        // is not blamed on the second game.
        const auto before = Listing(data);
        for (std::string mode : {"--headless --frames 30", "--bot --headless --games 1"}) {
            RunResult r = Zarvik(mode + " --data-dir " + data.string());
            EXPECT_EQ(r.status, 1) << mode << ": " << r.out;
            EXPECT_NE(r.out.find("zarvik: another Zarvik is using " + data.string()), std::string::npos) << r.out;
        }
        EXPECT_EQ(Listing(data), before) << "the second game touched the data directory";
    }
    // Free again: the game plays, and sweeps what a killed game left.
    RunResult r = Zarvik("--headless --frames 30 --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(data / "prefs.txt.4194000.tmp"));

    // A game holds it for as long as it plays: here the bot with --data-dir.
    const pid_t bot = Start({"--bot", "--headless", "--games", "1000000", "--data-dir", data.string()});
    // A failed fork must stop the test here: kill with -1 would signal every process this user is
    // allowed to signal.
    ASSERT_GT(bot, 0);
    // It has the lock before it writes anything; its first save tells that it is under way.
    for (int i = 0; i < 200 && !fs::exists(data / "SavedGameboard.zvk"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait is at most 200 polls of 50 ms, about 10 seconds. This is an EXPECT so that a
    // failure still reaches the kill and waitpid below and no bot is left running.
    EXPECT_TRUE(fs::exists(data / "SavedGameboard.zvk"));
    // Has to finish before the bot is killed, since the lock is only contested while the bot
    // lives.
    RunResult second = Zarvik("--headless --frames 30 --data-dir " + data.string());
    ::kill(bot, SIGKILL);
    int status = 0;
    ::waitpid(bot, &status, 0);
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_NE(second.out.find("another Zarvik is using"), std::string::npos) << second.out;
    // A bot that had already ended would report a normal exit here, and the refusal above would
    // prove nothing about a game in play.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the bot was meant to be still playing";
}

// A lock that cannot be taken is no lock: the directory is refused as when another game holds
// it, and nothing in it is touched.
TEST_F(CommandLine, ALockFileThatIsNoPlainFileRefusesTheDirectory) {
    const fs::path data = dir / "data";
    const fs::path outside = dir / "outside.lock";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "it is not a regular file"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
        {"a link to a file outside",
         [&](const fs::path& p) {
             std::ofstream(outside) << "";
             fs::create_symlink(outside, p);
         },
         "it is a symbolic link"},
        {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(dir / "nothing", p); },
         "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::remove(outside);
        fs::create_directories(data);
        std::ofstream(data / "prefs.txt") << "BestScore=900\nSavedGame=1\nTutorialDone=1\n";
        c.make(data / "zarvik.lock");
        const auto before = Listing(data);
        for (std::string mode : {"--headless --frames 30", "--bot --headless --games 1"}) {
            RunResult r = Zarvik(mode + " --data-dir " + data.string());
            EXPECT_EQ(r.status, 1) << mode << ": " << r.out;
            EXPECT_NE(r.out.find("zarvik: cannot lock " + (data / "zarvik.lock").string() + ": " + c.why),
                      std::string::npos)
                << r.out;
            EXPECT_NE(r.out.find("cannot tell whether another Zarvik is using " + data.string()), std::string::npos)
                << r.out;
        }
        EXPECT_EQ(Listing(data), before) << "the game touched the data directory";
    }
}

TEST_F(CommandLine, PipesInPlaceOfTheDataFilesNeitherHangTheGameNorGetLost) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    for (const char* name : {"prefs.txt", "history.txt", "games_service.txt"})
        ASSERT_EQ(mkfifo((data / name).c_str(), 0600), 0) << name;
    RunResult r = Zarvik("--headless --frames 30 --verbose --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_fifo(data / "prefs.txt.bad"));
    EXPECT_TRUE(fs::is_fifo(data / "games_service.txt.bad"));
    EXPECT_NE(r.out.find("History file unreadable"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.txt"));  // the store's own, written anew
}

// Preferences that are there but cannot be read (after a run with sudo) say whether a run is on
// offer, and a lock file that cannot be read says whether another game plays: either way the game
// says so once, plays without saving the run, and leaves every file as it was. So it does when the
// whole directory is another user's.
TEST_F(CommandLine, AFileThatSaysWhatMayBeWrittenAndCannotBeReadIsToldAndNothingIsWrittenOverIt) {
    const fs::path data = dir / "data";
    // A run that saved a game, a best score and its records.
    ASSERT_EQ(Zarvik("--bot --headless --games 1 --seed 5 --frames 900 --data-dir " + data.string()).status, 0);
    ASSERT_TRUE(fs::exists(data / "SavedGameboard.zvk"));
    const auto before = Listing(data);
    struct Case {
        fs::path outOfReach;
        fs::path named;       // the file the game says it cannot read
        const char* instead;  // what the notice says the game does
    };
    const Case cases[] = {
        {data / "prefs.txt", data / "prefs.txt", "It is left as it is; this run is not saved."},
        {data / "zarvik.lock", data / "zarvik.lock", "It is left as it is; nothing is saved this run."},
        {data, data / "zarvik.lock", "It is left as it is; nothing is saved this run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outOfReach.string());
        zarvik::OutOfReachFile guard(c.outOfReach);
        if (!guard.holds()) GTEST_SKIP() << zarvik::OutOfReachFile::kWhyNot;
        if (Shell(zarvik::OutOfReachFile::Without("true") + " 2>&1").status != 0)
            GTEST_SKIP() << "setpriv cannot run the game without root's reading of every file here";
        const std::string script = Script("start\nwait 200\n");
        const RunResult r = Shell(zarvik::OutOfReachFile::Without(kZarvik + " " + Common() + " --script " + script +
                                                                  " --dump " + (dir / "dump.json").string() + " 2>&1"));
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string why = "cannot read " + c.named.string() + ": Permission denied";
        EXPECT_NE(r.out.find("zarvik: " + why + " (playing without saving)"), std::string::npos) << r.out;
        const nlohmann::json dump = Dump();
        size_t told = 0;
        for (const auto& line : dump["log"]) told += line.get<std::string>().rfind("Notice: ", 0) == 0;
        EXPECT_EQ(told, 1u) << dump["log"].dump(1);
        EXPECT_EQ(dump.value("notice", ""), why + ". " + c.instead);
        EXPECT_EQ(dump["gameStart"], true) << "play goes on";
    }
    EXPECT_EQ(Listing(data), before) << "a file of the player's was touched";
}

// Without its preferences the game saves no run, but a game played to its end still has its line
// in the history: the history is a file of its own, which says nothing of the run on offer.
TEST_F(CommandLine, WithoutItsPreferencesAGamesEndStillGoesIntoTheHistory) {
    const fs::path data = dir / "data";
    ASSERT_EQ(Zarvik("--bot --headless --games 1 --seed 5 --frames 900 --data-dir " + data.string()).status, 0);
    ASSERT_TRUE(fs::exists(data / "SavedGameboard.zvk"));
    const auto before = Listing(data);
    {
        zarvik::OutOfReachFile guard(data / "prefs.txt");
        if (!guard.holds()) GTEST_SKIP() << zarvik::OutOfReachFile::kWhyNot;
        if (Shell(zarvik::OutOfReachFile::Without("true") + " 2>&1").status != 0)
            GTEST_SKIP() << "setpriv cannot run the game without root's reading of every file here";
        const RunResult r = Shell(zarvik::OutOfReachFile::Without(
            kZarvik + " --bot --headless --games 1 --seed 6 --data-dir " + data.string() + " 2>&1"));
        EXPECT_EQ(r.status, 0) << r.out;
    }
    auto after = Listing(data);
    ASSERT_TRUE(after.count("history.txt")) << "the game's end was not recorded";
    std::ifstream in(data / "history.txt");
    const std::string history((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1) << history;
    EXPECT_EQ(history.rfind("6\t", 0), 0u) << "the line of the game seeded 6: " << history;
    for (const char* name : {"prefs.txt", "SavedGameboard.zvk", "SavedGameboard.zvk.bak"})
        EXPECT_EQ(after.at(name), before.at(name)) << name << " was written over";
}

// An output the player named that cannot be written is said, and the run ends with status 2,
// whatever the output: the dump, the picture, the replay, a script's dump.
TEST_F(CommandLine, AnOutputThatCannotBeWrittenIsSaidWithStatusTwo) {
    struct Case {
        std::string args;
        std::string says;
    };
    std::vector<Case> cases = {
        {"--frames 5 --dump /dev/full", "zarvik: cannot write the dump to /dev/full"},
        {"--frames 5 --dump - >/dev/full", "zarvik: cannot write the dump to standard output"},
        {"--frames 5 --record /dev/full", "zarvik: cannot write the replay to /dev/full"},
        {"--script " + Script("wait 2\ndump /dev/full\n"), "line 2: cannot write the dump to /dev/full"},
        {"--frames 5 --dump " + (dir / "no" / "such" / "dump.json").string(), "zarvik: cannot write the dump to"},
    };
#ifdef ZARVIK_HAVE_SDL
    cases.push_back({"--frames 5 --screenshot /dev/full", "zarvik: cannot write /dev/full"});
    cases.push_back({"--frames 5 --screenshot " + (dir / "no" / "such" / "shot.png").string(), "zarvik: cannot write"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = Shell(kZarvik + " " + Common() + " " + c.args + " 2>" + (dir / "err.txt").string());
        std::ifstream in(dir / "err.txt");
        const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(r.status, 2) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

// A file-size limit (as a full disk does) fails the save: the game goes on, says so once in
// its log and on the screen (the dump's "notice"), and is not killed for it.
TEST_F(CommandLine, ASaveThatCannotBeWrittenIsToldAndPlayGoesOn) {
    const fs::path data = dir / "data";
    // The limit is inherited by the game and applies to regular files. The dump goes to standard
    // output, which is a pipe and so not limited, and standard error is kept apart to leave the
    // JSON readable.
    const std::string cmd = "ulimit -f 1; " + kZarvik +
                            " --bot --headless --games 1 --seed 5 --frames 300 --verbose --dump - --data-dir " +
                            data.string() + " 2>" + (dir / "stderr.txt").string();
    // Run in bash because its ulimit -f counts blocks of 1024 bytes, while another sh may count
    // 512. The single quotes mean that the command itself must not contain one.
    const RunResult r = Shell("bash -c '" + cmd + "'");
    std::ifstream errIn(dir / "stderr.txt");
    const std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(r.status, 0) << err;
    EXPECT_NE(err.find("SaveFailed: "), std::string::npos) << err;
    const std::string notice = "Progress cannot be saved in " + data.string() + ": File too large. Play goes on.";
    // find gives the first full notice and rfind the last notice of any kind, so a second one
    // further on would make the two positions differ.
    EXPECT_EQ(err.find("Notice: " + notice), err.rfind("Notice: ")) << "told once: " << err;
    std::istringstream in(r.out);
    // Standard output carries two JSON values in a row. The stream operator reads one and stops,
    // where parse would reject the second as trailing text.
    nlohmann::json summary, dump;
    in >> summary >> dump;
    EXPECT_EQ(dump.value("notice", ""), notice);
    EXPECT_EQ(dump["gameStart"], true) << "play goes on";
    // A save cut off by the limit must not remain under the real name either.
    EXPECT_FALSE(fs::exists(data / "SavedGameboard.zvk"));
}

TEST_F(CommandLine, WithoutADisplayTheWindowSaysSoAtOnce) {
    // All three variables are removed because SDL_VIDEODRIVER could pick a driver that needs no
    // display. If the program hangs, timeout ends it after 20 seconds with status 124, which fails
    // either branch below.
    const RunResult r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " + kZarvik +
                              " --frames 600 --data-dir " + (dir / "data").string() + " 2>&1");
#ifdef ZARVIK_HAVE_SDL
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("zarvik: no display: run from a desktop session, or use --headless"), std::string::npos)
        << r.out;
#else
    // Without SDL the same command is a valid run: it plays its 600 frames with no window and
    // exits normally.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("built without a window"), std::string::npos) << r.out;
#endif
}

// The dump's `screen` names the panel open over the menu or the game, and a script's tap on a
// button such a panel covers is refused with its line, as a hidden button's is (the tap would
// reach the panel, not the button, and the script would go on as if it had).
TEST_F(CommandLine, TheDumpNamesTheOpenPanelAndATapOnAButtonItCoversIsRefused) {
    fs::create_directories(dir / "data");
    const std::string prefs = (dir / "data" / "prefs.txt").string();
    const std::string dump = " --dump " + (dir / "dump.json").string();
    const std::pair<const char*, const char*> panels[] = {
        {"tap-button records\nwait 5\n", "records"},
        {"tap-button settings\nwait 5\n", "settings"},
        {"tap-button history\nwait 5\n", "history"},
        {"start\nwait 60\nuntil-player-turn\ntap-button tips\nwait 40\n", "tips"},
        {"start\nwait 60\nuntil-player-turn\ntap-button pause\nwait 40\ntap-button records\nwait 5\n", "records"},
    };
    for (const auto& [script, screen] : panels) {
        std::ofstream(prefs) << "Intro=1\nTutorialDone=1\n";
        RunResult r = Zarvik(Common() + " --script " + Script(script) + dump);
        ASSERT_EQ(r.status, 0) << script << r.out;
        EXPECT_EQ(Dump()["screen"], screen) << script;
    }
    std::ofstream(prefs) << "Intro=1\nTutorialDone=1\n";
    RunResult r = Zarvik(Common() + " --script " + Script("tap-button records\nwait 5\ntap-button history\n") + dump);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("line 3: button 'history' is covered"), std::string::npos) << r.out;
    EXPECT_EQ(Dump()["screen"], "records") << "the panel stays open";
}

// What a game starts with is in the dump of the frame it starts in, as on that frame's picture:
// the notice that the saved run could not be read, and the daily run's mark.
TEST_F(CommandLine, TheNoticeAndTheDailyMarkAreThereInTheFrameAGameStarts) {
    struct Case {
        const char* prefs;
        bool damagedSave;
        const char* press;
        const char* key;
    };
    for (const Case& c : {Case{"Intro=1\nTutorialDone=1\nSavedGame=1\n", true, "start", "notice"},
                          Case{"Intro=1\nTutorialDone=1\n", false, "tap-button daily", "dailyRun"}}) {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.txt") << c.prefs;
        if (c.damagedSave) std::ofstream(dir / "data" / "SavedGameboard.zvk") << "not a saved board";
        std::string script = std::string("wait 5\n") + c.press + "\n";
        for (int i = 0; i < 60; ++i) script += "dump " + (dir / ("f" + std::to_string(i) + ".json")).string() + "\nwait 1\n";
        ASSERT_EQ(Zarvik(Common() + " --script " + Script(script)).status, 0);
        bool started = false;
        for (int i = 0; i < 60 && !started; ++i) {
            std::ifstream in(dir / ("f" + std::to_string(i) + ".json"));
            const auto d = nlohmann::json::parse(in);
            if (!d["gameStart"]) continue;
            started = true;
            EXPECT_TRUE(d.contains(c.key)) << c.key << " missing in frame " << d["frame"];
        }
        EXPECT_TRUE(started) << c.press;
    }
}
