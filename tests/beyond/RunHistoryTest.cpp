// The run history: the file's lines, the cap, damaged files, and the record a finished game leaves.
#include <fstream>
#include <optional>

#include "BeyondGame.h"
#include "HistoryFiles.h"
#include "core/GameState.h"
#include "flow/GameOverManager.h"
#include "flow/ScoreManager.h"

using namespace zarvik;
namespace fs = std::filesystem;

namespace {

// Builds an entry whose score follows from its level, so entries for different levels differ in
// two fields: E(2) is level 2 with score 20. The seed, date and card count stay the same, so the
// tests can tell lines apart by level.
RunHistory::Entry E(int level, const char* cause = "closed in") {
    return {42, "2025-03-14", level, level * 10, cause, 2};
}

// The values sit at the edges of the fields: the seed is the largest 64-bit unsigned number, which
// a signed parse would refuse, and the score is negative. A carriage return left at the end of the
// line is dropped and does not become part of the card count.
TEST(RunHistoryFile, ALineReadsBackAsItWasWritten) {
    RunHistory::Entry e{18446744073709551615ull, "2025-12-31", 11, -85, "killed by a rifle enemy", 7};
    EXPECT_EQ(RunHistory::Format(e), "18446744073709551615\t2025-12-31\t11\t-85\tkilled by a rifle enemy\t7");
    EXPECT_EQ(RunHistory::Parse(RunHistory::Format(e)), e);
    EXPECT_EQ(RunHistory::Parse(RunHistory::Format(e) + "\r"), e);
}

// Apart from the empty and the garbage line, each case spoils a sound line in one place, going
// from field count to seed, date, level, score, cause and cards. The date needs two-digit months
// within the calendar, a score takes plain digits and no exponent, the cause may not be empty, and
// 99999999999 does not fit 32 bits.
TEST(RunHistoryFile, DamagedLinesAreRefused) {
    for (const char* bad : {"", "42\t2025-03-14\t1\t10\tclosed in",  // a field short
                            "42\t2025-03-14\t1\t10\tclosed in\t2\t9",  // one too many
                            "x\t2025-03-14\t1\t10\tclosed in\t2", "-1\t2025-03-14\t1\t10\tclosed in\t2",
                            "42\t2025-3-14\t1\t10\tclosed in\t2", "42\t2025-13-14\t1\t10\tclosed in\t2",
                            "42\t2025-03-14\t-1\t10\tclosed in\t2", "42\t2025-03-14\t1\t1e3\tclosed in\t2",
                            "42\t2025-03-14\t1\t10\t\t2", "42\t2025-03-14\t1\t10\tclosed in\t-2",
                            "42\t2025-03-14\t1\t10\tclosed in\t99999999999", "\x01\x02garbage"})
        EXPECT_FALSE(RunHistory::Parse(bad).has_value()) << bad;
}

TEST(RunHistoryFile, AppendsLineByLineAndSkipsDamagedLinesButKeepsThem) {
    fs::path f = FreshDir("append") / "history.txt";
    // Append returns an error if there is one, so false means the line was written.
    ASSERT_FALSE(RunHistory::Append(f, E(1)));
    // A line cut short by a crash, then a game: the new line stands on its own.
    std::ofstream(f, std::ios::app | std::ios::binary) << "42\t2025-03";
    // Append has to end the cut line before it writes its own. Otherwise the two would join as
    // "42, 2025-0342, ..." and the new game would be lost along with the fragment.
    ASSERT_FALSE(RunHistory::Append(f, E(2)));
    RunHistory::Contents c = RunHistory::Load(f);
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[0], E(1));
    EXPECT_EQ(c.entries[1], E(2));
    EXPECT_EQ(c.damaged, 1u);
    // The newline in the searched text is the one Append put after the fragment.
    EXPECT_NE(Slurp(f).find("42\t2025-03\n"), std::string::npos) << "the damaged line stays in the file";
}

TEST(RunHistoryFile, OverTheCapKeepsTheNewestLines) {
    fs::path dir = FreshDir("cap");
    fs::path f = dir / "history.txt";
    // The third argument is the cap. Five lines fill it exactly, so the sixth append is the first
    // that has to drop one: E(1) goes, and E(2) to E(6) remain in order.
    for (int i = 1; i <= 5; ++i) ASSERT_FALSE(RunHistory::Append(f, E(i), 5));
    ASSERT_FALSE(RunHistory::Append(f, E(6), 5));
    RunHistory::Contents c = RunHistory::Load(f);
    ASSERT_EQ(c.entries.size(), 5u);
    EXPECT_EQ(c.entries.front(), E(2));
    EXPECT_EQ(c.entries.back(), E(6));
    // No damaged line was lost in the rewrite, so there is nothing to set aside, and the temporary
    // file must not be left behind either.
    EXPECT_FALSE(fs::exists(dir / "history.txt.bad"));
    EXPECT_FALSE(fs::exists(dir / "history.txt.tmp"));
}

TEST(RunHistoryFile, ARewriteThatWouldDropDamagedLinesKeepsTheOldFileAside) {
    fs::path dir = FreshDir("aside");
    fs::path f = dir / "history.txt";
    // Three lines at a cap of 3, with the damaged one counted. The fourth forces a rewrite, which
    // keeps the readable E(1) and E(2), adds E(3) and leaves "not a game" to the copy set aside.
    std::string old = RunHistory::Format(E(1)) + "\nnot a game\n" + RunHistory::Format(E(2)) + "\n";
    Spit(f, old);
    ASSERT_FALSE(RunHistory::Append(f, E(3), 3));
    EXPECT_EQ(Slurp(dir / "history.txt.bad"), old);
    RunHistory::Contents c = RunHistory::Load(f);
    EXPECT_EQ(c.damaged, 0u);
    ASSERT_EQ(c.entries.size(), 3u);
    EXPECT_EQ(c.entries.back(), E(3));
}

TEST(RunHistoryFile, AFileTooBigToBeOursIsKeptAsideAndANewOneBegins) {
    fs::path dir = FreshDir("big");
    fs::path f = dir / "history.txt";
    // 2 MiB of one letter. Load reports this as an error and not as one damaged line, yet the next
    // Append succeeds because it moves the whole file away first.
    Spit(f, std::string(2u << 20, 'x'));
    EXPECT_TRUE(RunHistory::Load(f).error.has_value());
    ASSERT_FALSE(RunHistory::Append(f, E(1)));
    EXPECT_EQ(fs::file_size(dir / "history.txt.bad"), 2u << 20);
    RunHistory::Contents c = RunHistory::Load(f);
    ASSERT_EQ(c.entries.size(), 1u);
}

// A link in the history's place is never written through: the game's line never lands in a file
// outside the data directory. The link is replaced by a file of the directory's own, as every
// other data file's is, with the games that read through it and the new one.
TEST(RunHistoryFile, ALinkInItsPlaceIsReplacedAndTheFileItPointsAtIsLeftAlone) {
    struct Case {
        const char* name;
        std::optional<std::string> outside;  // what the link points at; none: nothing
        // The two past games plus the new one make 3. Where the target holds no readable game, the
        // new one stands alone.
        size_t games;                        // in the new file
    };
    const std::string past = RunHistory::Format(E(1)) + "\n" + RunHistory::Format(E(2)) + "\n";
    const Case cases[] = {
        {"a link to another history", past, 3},
        {"a link to some other file", std::string("root:x:0:0:root:/root:/bin/bash\n"), 1},
        {"a link to nothing", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir("link");
        const fs::path data = dir / "data";
        fs::create_directories(data);
        const fs::path outside = dir / "elsewhere.txt";
        if (c.outside) Spit(outside, *c.outside);
        fs::create_symlink(outside, data / "history.txt");
        ASSERT_FALSE(RunHistory::Append(data / "history.txt", E(3)));
        // Both checks are needed: is_regular_file follows links, so it would also hold for a link
        // left in place that points at a regular file.
        EXPECT_FALSE(fs::is_symlink(data / "history.txt"));
        EXPECT_TRUE(fs::is_regular_file(data / "history.txt"));
        if (c.outside) {
            EXPECT_EQ(Slurp(outside), *c.outside) << "written through the link";
        } else {
            // Opening a dangling link for writing would create its target, so the target must
            // still be missing.
            EXPECT_FALSE(fs::exists(outside)) << "made through the link";
        }
        const RunHistory::Contents now = RunHistory::Load(data / "history.txt");
        ASSERT_EQ(now.entries.size(), c.games);
        EXPECT_EQ(now.entries.back(), E(3));
        // Lines of the target that are not games are not carried into the new file.
        EXPECT_EQ(now.damaged, 0u);
    }
}

TEST(RunHistoryFile, TheCauseAsThePanelSaysIt) {
    // Kinds named as the player sees them.
    EXPECT_EQ(RunHistory::Cause("died", false, "rifle enemy"), "killed by a guard with a rifle");
    EXPECT_EQ(RunHistory::Cause("died", false, "knife enemy"), "killed by a guard with a knife");
    EXPECT_EQ(RunHistory::Cause("died", false, "fog trap"), "killed by a fog trap");
    EXPECT_EQ(RunHistory::Cause("died", false, ""), "killed");
    // A killer's name counts just for "died". For "prisoner" the flag decides between stamina and
    // being closed in, and the "mine" passed here is ignored.
    EXPECT_EQ(RunHistory::Cause("prisoner", true, "mine"), "out of stamina");
    EXPECT_EQ(RunHistory::Cause("prisoner", false, "mine"), "closed in");
    // CauseLine appends the level to the stored words as they are; the rewording of kinds happens
    // in Cause. A stored "rifle enemy" therefore still reads that way.
    EXPECT_EQ(RunHistory::CauseLine(E(4, "killed by a rifle enemy")), "killed by a rifle enemy on level 4");
}

// A whole game through the real scene, with a data directory.
class HistoryGame : public BeyondGame {
protected:
    // The directory is assigned while the base class is being constructed, before any ordinary
    // member of this class exists. That works because dir_ is static.
    HistoryGame() : BeyondGame(dir_ = FreshDir("game")) {
        g.services.seedUsed = 1234;
        RunHistory::instance()->clock = [] { return std::time_t{1741953600}; };  // 2025-03-14, midday UTC
    }
    GameOverManager& go() { return *MainSceneRefs().gameOverManager->GetComponent<GameOverManager>(); }
    // A failed ASSERT in this helper leaves the helper, not the test that called it.
    void Play(const std::vector<std::string>& rows, int level) {
        g.LoadBoard(rows, level);
        g.gm()->EnableGameOverManager();
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    }
    // Steps until the panel tells the ending.
    void UntilPanel() {
        ASSERT_TRUE(g.StepUntil([&] { return !go().ending().empty(); }, 1200)) << g.Map();
        g.Step(2);
    }
    std::vector<RunHistory::Entry> FileEntries() { return RunHistory::Load(dir_ / "history.txt").entries; }
    std::string CauseOnPanel() {
        GameObject* o = g.world->FindByName("GameOverCause");
        // A missing label gives a text that fails the comparison, where reading through the null
        // pointer would crash the test.
        return o ? o->GetComponent<TextLabel>()->text : "(no label)";
    }

    inline static fs::path dir_;
};

TEST_F(HistoryGame, ARifleShotThatTakesTheLastLifeIsTheCause) {
    // Rows are written from the top and y counts upwards, so the fifth row is y = 9 - 4 = 5: the
    // prisoner stands at (0, 5) and the rifle at (8, 5).
    Play({"..........",
          "..........",
          "..........",
          "..........",
          "P.......R.",
          "..........",
          "..........",
          "..........",
          "..........",
          ".........."},
         4);
    State().prisoner.lifes = 1;
    g.Swipe({0, 5}, {3, 5});
    UntilPanel();
    EXPECT_EQ(go().ending(), "died");
    EXPECT_EQ(RunHistory::instance()->causeText(), "killed by a guard with a rifle on level 4");
    EXPECT_EQ(CauseOnPanel(), "killed by a guard with a rifle on level 4");
    auto entries = FileEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].seed, 1234u);
    EXPECT_EQ(entries[0].date, RunHistory::DateOf(1741953600));
    EXPECT_EQ(entries[0].level, 4);
    EXPECT_EQ(entries[0].score, ScoreManager::instance()->score);
    EXPECT_EQ(entries[0].cause, "killed by a guard with a rifle");
    EXPECT_EQ(entries[0].cardsUsed, 0);
    // The history in memory must match what was read back from the disk.
    EXPECT_EQ(RunHistory::instance()->entries(), entries);
}

TEST_F(HistoryGame, SpentStaminaAfterACardIsOutOfStaminaWithTheCardCounted) {
    Play({"..........",
          "..........",
          "..........",
          "..........",
          "P.........",
          "..........",
          "..........",
          "..........",
          "..........",
          ".........."},
         2);
    // Worked out to reach zero: 3, less 1 for the shot, less 2 for the walk. The same swipe serves
    // for both, as a shot while the card is in hand and as a walk once it is spent.
    State().prisoner.stamina = 3;
    GiveCard(CardSubject::gun, 3, 1);
    g.Swipe({0, 5}, {2, 5});  // a shot at nothing: the card is spent and costs 1
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Swipe({0, 5}, {2, 5});  // the last two cells of stamina
    UntilPanel();
    EXPECT_EQ(RunHistory::instance()->causeText(), "out of stamina on level 2");
    auto entries = FileEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].cardsUsed, 1);
}

TEST_F(HistoryGame, WallsAllAroundAreClosedInAndEveryGameAddsALine) {
    std::vector<std::string> rows = {"..........", "..........", "..........", "..........", ".W........",
                                     "WPW.......", ".W........", "..........", "..........", ".........."};
    // The prisoner at (1, 4) has a wall on each of his four sides, so the game ends without a
    // swipe.
    Play(rows, 3);
    UntilPanel();
    EXPECT_EQ(RunHistory::instance()->causeText(), "closed in on level 3");
    // The next game ends the same way: a second line.
    go().GoToMainMenu();
    g.Step(60);
    Play(rows, 3);
    UntilPanel();
    auto entries = FileEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].cause, "closed in");
}

TEST_F(HistoryGame, WithoutADataDirectoryNothingIsWritten) {
    // dir_ still names the directory the game was set up with, so the check below looks where the
    // file would have been. The cause is still told without it.
    g.services.dataDir.clear();
    Play({"..........", "..........", "..........", "..........", ".W........", "WPW.......", ".W........",
          "..........", "..........", ".........."},
         1);
    UntilPanel();
    EXPECT_EQ(RunHistory::instance()->causeText(), "closed in on level 1");
    EXPECT_FALSE(fs::exists(dir_ / "history.txt"));
}

}  // namespace
