/*
 * Checks the games service that keeps scores and achievements on the device, both in memory and in
 * a text file. A request only queues its answer, and Pump delivers it, so each test makes its
 * requests, pumps and then looks at the answers and the stored values. Given a directory, the
 * service loads its file when constructed and saves accepted changes there. A restart is therefore
 * played by constructing a second service on the same directory, and damage found while loading
 * shows up in its warnings.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/LocalGamesService.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// A fresh data directory per test, removed afterwards.
class LocalService : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names carry a '/'
        // The process id and the test name together keep tests running side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("zarvik_games_" + std::to_string(::getpid()) + "_" + name);
        // A run that was broken off may have left a directory of the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / "games_service.txt"; }
    // The stream is a temporary, so the file is closed before a service opens it. Binary mode
    // keeps line ends and zero bytes as written.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Collects answers in the order they arrive. The callbacks point back at this object, so it must
// outlive the Pump that calls them.
struct Answers {
    std::vector<bool> got;
    GamesService::Answer Take() {
        return [this](bool ok) { got.push_back(ok); };
    }
};

TEST_F(LocalService, AnswersComeAtTheNextPumpInRequestOrder) {
    LocalGamesService s;
    std::vector<std::string> order;
    s.SignIn([&](bool ok) { order.push_back(ok ? "signin" : "signin failed"); });
    s.ReportProgress("a", 100, [&](bool ok) {
        order.push_back(ok ? "a" : "a failed");
        // A request made by an answer waits for the following Pump.
        s.ReportScore(3, "lb", [&](bool ok2) { order.push_back(ok2 ? "lb" : "lb failed"); });
    });
    // Neither the callbacks nor the signed-in state move until Pump runs.
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(s.signedIn());
    s.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"signin", "a"}));
    EXPECT_TRUE(s.signedIn());
    // The score requested from inside the answer is the one still waiting.
    EXPECT_EQ(s.pendingAnswers(), 1u);
    s.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"signin", "a", "lb"}));
}

TEST_F(LocalService, KeepsTheBestScoreAndTheHighestProgress) {
    LocalGamesService s;
    Answers a;
    s.ReportScore(10, "lb", a.Take());
    // A lower value is not an error: it is answered with true and the stored best stays, here 10
    // after -5 and 100 after 40.
    s.ReportScore(-5, "lb", a.Take());
    s.ReportScore(7, "other", a.Take());
    s.ReportProgress("ach", 100, a.Take());
    s.ReportProgress("ach", 40, a.Take());
    s.ReportProgress("half", 50, a.Take());
    s.Pump();
    EXPECT_EQ(a.got, std::vector<bool>(6, true));
    EXPECT_EQ(s.bestScores(), (std::map<std::string, int64_t>{{"lb", 10}, {"other", 7}}));
    EXPECT_EQ(s.achievements(), (std::map<std::string, double>{{"ach", 100.0}, {"half", 50.0}}));
    EXPECT_FALSE(fs::exists(File())) << "memory only without a directory";
}

TEST_F(LocalService, BadIdentifiersAndPercentagesAreRefused) {
    LocalGamesService s(dir);
    Answers a;
    // An identifier is one word of a line in the file, so a space or a line break in it would
    // spoil the record. Percentages run from 0 to 100.
    s.ReportProgress("", 100, a.Take());
    s.ReportProgress("two words", 100, a.Take());
    s.ReportProgress("line\nbreak", 100, a.Take());
    s.ReportProgress("ok", 100.5, a.Take());
    s.ReportProgress("ok", -1, a.Take());
    s.ReportScore(1, "a/b", a.Take());
    s.Pump();
    EXPECT_EQ(a.got, std::vector<bool>(6, false));
    EXPECT_TRUE(s.achievements().empty());
    EXPECT_TRUE(s.bestScores().empty());
    // A refused request does not even create the file.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(LocalService, FailureSwitches) {
    LocalGamesService s;
    Answers a;
    // The switch is used up by one request: x fails and y succeeds.
    s.failNext = true;
    s.ReportProgress("x", 100, a.Take());
    s.ReportProgress("y", 100, a.Take());
    s.offline = true;
    s.ReportScore(5, "lb", a.Take());
    s.SignIn(a.Take());
    s.offline = false;  // the switch counts when the request is made
    s.Pump();
    // The two requests made offline, the score and the sign-in, fail although the service is back
    // online when Pump runs.
    EXPECT_EQ(a.got, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(s.achievements(), (std::map<std::string, double>{{"y", 100.0}}));
    EXPECT_TRUE(s.bestScores().empty());
    EXPECT_FALSE(s.signedIn());
}

TEST_F(LocalService, DataSurvivesARestart) {
    {
        // The inner block ends this service before the next one reads the file. An empty callback
        // is allowed when nobody waits for the answer.
        LocalGamesService s(dir);
        s.ReportProgress("zarvik.ach.killer50", 100, {});
        s.ReportProgress("zarvik.ach.part", 12.5, {});
        s.ReportScore(1234, "zarvik.lb.main", {});
        // A first score below zero must be kept as it is, not replaced by zero.
        s.ReportScore(-3, "zarvik.lb.low", {});
        s.Pump();
        EXPECT_TRUE(s.warnings.empty());
    }
    ASSERT_TRUE(fs::exists(File()));
    LocalGamesService again(dir);
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_EQ(again.achievements(),
              (std::map<std::string, double>{{"zarvik.ach.killer50", 100.0}, {"zarvik.ach.part", 12.5}}));
    EXPECT_EQ(again.bestScores(), (std::map<std::string, int64_t>{{"zarvik.lb.low", -3}, {"zarvik.lb.main", 1234}}));
    // A lower score after the restart keeps the stored best.
    again.ReportScore(10, "zarvik.lb.main", {});
    again.Pump();
    // A third service reads the file again, so this checks what was stored and not only what was
    // in memory.
    EXPECT_EQ(LocalGamesService(dir).bestScores().at("zarvik.lb.main"), 1234);
}

// A line that does not read costs only that line: every achievement's progress and every best
// score on the other lines is kept, the file as it was is kept aside, and the service's own is
// written at once, so the next launch finds no damage.
TEST_F(LocalService, ADamagedLineIsDroppedAndEveryOtherRecordKept) {
    // The text may hold more than one bad line, so the number of lines lost is given beside it.
    struct Case {
        std::string bad;  // put between two good lines
        size_t dropped;
    };
    // The rows break one rule each: range, not a number, trailing characters, overflow, unknown
    // kind, too few or too many fields, a forbidden character, a double space, a zero byte. That
    // last one is built with its length of 12, because a plain literal would end at the zero byte
    // and lose the line end too.
    const Case cases[] = {
        {"achievement a 150\n", 1},
        {"achievement a nan\n", 1},
        {"score lb 12x\n", 1},
        {"score lb 99999999999999999999999\n", 1},
        {"medal a 1\n", 1},
        {"achievement a\n", 1},
        {"achievement a 1 2\n", 1},
        {"achievement a/b 1\n", 1},
        {"achievement  a 1\n", 1},
        {std::string("score lb 1\0\n", 12), 1},
        {"achievement zarvik.ach.part 99\n", 1},  // a repeat: the first stands
        {"medal a 1\nscore lb 1x\n", 2},
    };
    const std::map<std::string, double> achievements{{"zarvik.ach.part", 12.5}};
    const std::map<std::string, int64_t> scores{{"zarvik.lb.main", 1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        // Every case starts in an empty directory, or the file set aside by the case before would
        // still be there.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string text = "achievement zarvik.ach.part 12.5\n" + c.bad + "score zarvik.lb.main 1234\n";
        Write(text);
        LocalGamesService s(dir);
        EXPECT_EQ(s.achievements(), achievements);
        EXPECT_EQ(s.bestScores(), scores);
        ASSERT_EQ(s.warnings.size(), c.dropped + 1) << "each dropped line, and where the file went";
        EXPECT_NE(s.warnings[0].find("line 2"), std::string::npos) << s.warnings[0];
        EXPECT_NE(s.warnings.back().find("games_service.txt.bad"), std::string::npos) << s.warnings.back();
        EXPECT_EQ(Read(dir / "games_service.txt.bad"), text);
        // Loading once more proves the repaired file was already written, without any request or
        // Pump.
        LocalGamesService again(dir);
        EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
        EXPECT_EQ(again.achievements(), achievements);
        EXPECT_EQ(again.bestScores(), scores);
    }
}

// A file that does not read at all (too large to be ours) goes aside whole; the service starts
// empty and writes a sound file at its next change.
TEST_F(LocalService, AFileThatDoesNotReadAtAllIsKeptAsideAndTheServiceStartsEmpty) {
    // 2 << 20 is 2 MiB, all one line.
    const std::string text(2u << 20, 'x');
    Write(text);
    LocalGamesService s(dir);
    // A single warning: the file is given up as a whole, not reported line by line.
    ASSERT_EQ(s.warnings.size(), 1u);
    EXPECT_NE(s.warnings[0].find("games_service.txt.bad"), std::string::npos) << s.warnings[0];
    EXPECT_TRUE(s.achievements().empty());
    // The file was moved, not copied, so nothing stands in its place until the next change.
    EXPECT_FALSE(fs::exists(File()));
    s.ReportProgress("fresh", 100, {});
    s.Pump();
    EXPECT_EQ(LocalGamesService(dir).achievements().count("fresh"), 1u);
    // The later save leaves the file set aside untouched.
    EXPECT_EQ(Read(dir / "games_service.txt.bad"), text);
}

TEST_F(LocalService, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    // The carriage return must be taken off before the value is read, or "100\r" would be refused
    // for its trailing character, as 12x is.
    Write("# note\r\n\r\nachievement a 100\r\nscore lb -4\r\n");
    LocalGamesService s(dir);
    EXPECT_TRUE(s.warnings.empty());
    EXPECT_EQ(s.achievements().at("a"), 100.0);
    EXPECT_EQ(s.bestScores().at("lb"), -4);
}

}  // namespace
}  // namespace zarvik
