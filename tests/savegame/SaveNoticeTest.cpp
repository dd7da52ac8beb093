// The player is told: every failed write of his progress (the preferences, the history, the
// games service's records, the save) is logged at once, and the first one of a run shows on the
// screen, once, while play goes on.

#include <gtest/gtest.h>

#include "SaveGameFixture.h"
#include "flow/ScoreManager.h"
#include "harness/FileSizeLimit.h"
#include "platform/GameObject.h"
#include "scenes/GameDump.h"
#include "ui/NoticeBoard.h"
#include "ui/RunHistory.h"

namespace zarvik::testing {
namespace {

using SaveNotice = SaveGameTest;

TEST_F(SaveNotice, EveryFailedWriteIsLoggedAtOnceAndThePlayerIsToldOnce) {
    Launch();
    const DebugLog& log = game().services.log;
    {
        FileSizeLimit full(0);
        ScoreManager::instance()->AddScore(500);  // a new best score, and a score for the leaderboard
        EXPECT_EQ(LinesStartingWith(log, "Preference write failed: "), 1u);
        RunHistory::instance()->RecordEscape();
        EXPECT_EQ(LinesStartingWith(log, "History: "), 1u);
        game().Step();  // the games service answers on the next frame
        EXPECT_GE(LinesStartingWith(log, "Games service write failed: "), 1u);
    }
    const std::string notice = "Progress cannot be saved in " + dir_.string() + ": File too large. Play goes on.";
    EXPECT_EQ(log.Count("Notice: " + notice), 1u);
    EXPECT_EQ(LinesStartingWith(log, "Notice: "), 1u) << "told once, however many writes failed";

    // On the screen, between the board and the hand, and in the dump.
    NoticeBoard* board = NoticeBoard::instance();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->shown(), notice);
    ASSERT_TRUE(board->plate.get());
    EXPECT_TRUE(board->plate->activeInHierarchy());
    EXPECT_EQ(board->label->text, notice) << "whole: the plate breaks it into lines at the size that fits";
    EXPECT_EQ(GameDump::Make(*game().world).value("notice", ""), notice);
    // The store kept the new best score, and writes it once the disk has room again.
    EXPECT_EQ(game().prefs.GetInt("BestScore"), ScoreManager::instance()->bestScore);
    ScoreManager::instance()->AddScore(1);
    Launch();
    EXPECT_GT(game().prefs.GetInt("BestScore"), 500);
}

TEST_F(SaveNotice, NoticesShowOneAtATimeForTheirTime) {
    Launch();
    game().services.Notify("first");
    game().services.Notify("second");
    game().Step();
    NoticeBoard& board = *NoticeBoard::instance();
    EXPECT_EQ(board.shown(), "first");
    game().StepSeconds(board.seconds - 0.5);
    EXPECT_EQ(board.shown(), "first");
    game().StepSeconds(1.0);
    EXPECT_EQ(board.shown(), "second");
    game().StepSeconds(board.seconds + 0.5);
    EXPECT_TRUE(board.shown().empty());
    EXPECT_FALSE(board.plate->activeInHierarchy());
    EXPECT_FALSE(GameDump::Make(*game().world).contains("notice"));
}

// A notice is on the plate from the moment it is given (a game that starts with one shows it in
// its first picture); one given as the scene is replaced (the page's second scene) is the next
// scene's to show, not lost with the old plate.
TEST_F(SaveNotice, ANoticeShowsAtOnceAndOutlivesASceneChangeUnread) {
    Launch();
    game().services.Notify("at once");
    EXPECT_EQ(NoticeBoard::instance()->shown(), "at once") << "on the plate before the next frame";
    game().world->LoadSceneNow("MainScene");
    game().Step();
    ASSERT_NE(NoticeBoard::instance(), nullptr);
    EXPECT_EQ(NoticeBoard::instance()->shown(), "at once");
}

TEST(NoticeWrap, BreaksAtSpacesAndKeepsALongWordWhole) {
    EXPECT_EQ(NoticeBoard::Wrap("one two three four", 9), "one two\nthree\nfour");
    EXPECT_EQ(NoticeBoard::Wrap("a /a/very/long/path b", 6), "a\n/a/very/long/path\nb");
    EXPECT_EQ(NoticeBoard::Wrap("short", 40), "short");
}

}  // namespace
}  // namespace zarvik::testing
