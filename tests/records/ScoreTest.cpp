/*
 * Checks how awarded points turn into the score and how the best score and best level are kept and
 * stored. The fixture puts a recording games service into a test game and runs one frame; the
 * tests then write the game manager's level and the score manager's fields directly, and read the
 * results back from those fields, the preferences, two labels and the recorded leaderboard
 * reports. The last test builds its own game over a prepared data directory, because the stored
 * records have to be there before launch.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "harness/TestGame.h"
#include "platform/TextLabel.h"
#include "records/RecordingGamesService.h"
#include "ui/GameServiceIds.h"

namespace zarvik {
namespace {

class Score : public ::testing::Test {
protected:
    // Declared before g, so it is destroyed after it: the game keeps a bare pointer to this
    // service.
    RecordingGamesService games;
    TestGame g;
    void SetUp() override {
        g.services.games = &games;
        g.gm()->level = 0;  // on the menu, before any game
        g.Step();
    }
    ScoreManager& sm() const { return *ScoreManager::instance(); }
};

TEST_F(Score, FirstLaunchStoresBothRecordsAsZero) {
    EXPECT_EQ(g.prefs.GetInt("BestScore", -1), 0);
    EXPECT_EQ(g.prefs.GetInt("BestLevel", -1), 0);
    EXPECT_EQ(sm().bestScore, 0);
    EXPECT_EQ(sm().bestLevel, 0);
}

struct BonusCase {
    int32_t level;
    int32_t points;
    int32_t expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BonusCase;
// without it a failing case prints as raw bytes.
void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.points << " at level " << c.level;
}

class ScoreBonus : public Score, public ::testing::WithParamInterface<BonusCase> {};

// The level is added once to each award, gains and losses alike: 4 points at level 3 give 7, and
// -100 at level 3 costs only 97.
TEST_P(ScoreBonus, EveryAwardCarriesTheLevel) {
    const BonusCase& c = GetParam();
    g.gm()->level = c.level;
    sm().score = 0;
    sm().AddScore(c.points);
    EXPECT_EQ(sm().score, c.expected);
    // Every new total goes to the game's leaderboard, negative ones too.
    ASSERT_FALSE(games.scores.empty());
    EXPECT_EQ(games.scores.back(),
              (std::pair<std::string, int64_t>{GameServiceIds::leaderboard_zarvik_leaderboard, c.expected}));
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreBonus,
                         ::testing::Values(BonusCase{3, 4, 7}, BonusCase{3, -100, -97}, BonusCase{0, 10, 10},
                                           BonusCase{1, -100, -99}, BonusCase{12, 100, 112}));

// A score near the top of its range (a saved board may hold one) stops there: the sum never wraps
// round to a negative score.
TEST_F(Score, TheSumStopsAtTheEndsOfTheRange) {
    struct Case {
        int32_t score, level, points, expected;
    };
    // The third case stays inside the range, 1999999990 + 14 + 10 = 2000000014, so the sum must
    // not be cut early. The fourth falls 49 below INT32_MIN and stops there.
    for (const Case& c : {Case{INT32_MAX - 5, 14, 10, INT32_MAX}, Case{INT32_MAX, 100000, 100, INT32_MAX},
                          Case{1999999990, 14, 10, 2000000014}, Case{INT32_MIN + 50, 1, -100, INT32_MIN},
                          Case{INT32_MIN, 0, INT32_MIN, INT32_MIN}}) {
        SCOPED_TRACE(std::to_string(c.score) + " + " + std::to_string(c.points) + " at level " +
                     std::to_string(c.level));
        g.gm()->level = c.level;
        sm().score = c.score;
        sm().AddScore(c.points);
        EXPECT_EQ(sm().score, c.expected);
    }
}

TEST_F(Score, OnlyAStrictlyGreaterScoreIsANewBest) {
    g.gm()->level = 0;
    sm().bestScore = 10;
    // Level 0 adds nothing to an award, so the totals below are 9, 10 and 11. Only 11 beats the
    // best of 10 and may replace the 999.
    g.prefs.SetInt("BestScore", 999);  // shows whether the store is written
    sm().score = 0;
    sm().AddScore(9);
    EXPECT_EQ(g.prefs.GetInt("BestScore"), 999);
    sm().AddScore(1);  // equal to the best
    EXPECT_EQ(sm().bestScore, 10);
    EXPECT_EQ(g.prefs.GetInt("BestScore"), 999);
    sm().AddScore(1);
    EXPECT_EQ(sm().bestScore, 11);
    EXPECT_EQ(g.prefs.GetInt("BestScore"), 11);
    sm().AddScore(-50);  // a fall keeps the best
    EXPECT_EQ(sm().score, -39);
    EXPECT_EQ(sm().bestScore, 11);
    EXPECT_EQ(games.scores.size(), 4u);
}

TEST_F(Score, BestLevelWithinAFrameAndTheLabels) {
    GameObject& labels = g.world->CreateObject("RecordLabels");
    auto& levelText = labels.AddComponent<TextLabel>();
    auto& scoreText = labels.AddComponent<TextLabel>();
    sm().bestLevelText = &levelText;
    sm().bestScoreText = &scoreText;
    sm().bestScore = 250;

    g.gm()->level = 0;  // the tutorial never raises it
    g.Step(3);
    EXPECT_EQ(sm().bestLevel, 0);
    EXPECT_EQ(g.prefs.GetInt("BestLevel"), 0);
    g.gm()->level = 1;
    g.Step();
    EXPECT_EQ(g.prefs.GetInt("BestLevel"), 1);
    // The best level is picked up by the frame, not by the assignment, so each level needs its own
    // Step; the later drop to 2 must leave 4 standing.
    g.gm()->level = 4;
    g.Step();
    g.gm()->level = 2;
    g.Step();
    EXPECT_EQ(sm().bestLevel, 4);
    EXPECT_EQ(g.prefs.GetInt("BestLevel"), 4);
    EXPECT_EQ(levelText.text, "4");
    EXPECT_EQ(scoreText.text, "250");
}

TEST(ScoreRecords, StoredRecordsAreLoadedAtLaunch) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zarvik_score_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // game reads it.
    std::ofstream(dir / "prefs.txt") << "BestLevel=7\nBestScore=42\nTutorialDone=1\n";
    {
        TestGame g(1, true, dir);
        g.Step();
        ScoreManager* sm = ScoreManager::instance();
        ASSERT_NE(sm, nullptr);
        EXPECT_EQ(sm->bestScore, 42);
        EXPECT_EQ(sm->bestLevel, 7);
        EXPECT_EQ(sm->score, 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zarvik
