// The history panel from the menu, tapped through the real input path: what it shows of the
// history file, and that nothing under it takes a tap while it is open.
#include "BeyondGame.h"
#include "HistoryFiles.h"
#include "flow/DailySeed.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "scenes/GameDump.h"
#include "ui/HistoryPanel.h"

using namespace zarvik;
namespace fs = std::filesystem;

namespace {

// Seed 99 is the ordinary case: only a run given the DailySeed value of its own date should be
// marked DAILY.
RunHistory::Entry Line(const char* date, int level, int score, const char* cause, uint64_t seed = 99) {
    return {seed, date, level, score, cause, 3};
}

// Entries must be passed oldest first, the order in which the file grows. Every line, the last
// included, ends in a newline, so none looks cut short.
std::string Lines(const std::vector<RunHistory::Entry>& entries) {
    std::string text;
    for (auto& e : entries) text += RunHistory::Format(e) + "\n";
    return text;
}

class HistoryPanelGame : public BeyondGame {
protected:
    // The directory is made inside the base initialiser because the game needs its path while it
    // is being built. This works only because dir_ is static: an ordinary member would not be
    // constructed yet when assigned here.
    HistoryPanelGame() : BeyondGame(dir_ = FreshDir("panel")) {}

    HistoryPanel& panel() { return *HistoryPanel::instance(); }
    fs::path file() const { return dir_ / RunHistory::kFileName; }
    // A failed ASSERT leaves only this helper, not the calling test, which then runs on with the
    // failure recorded.
    void Press(const ComponentRef<Button>& b) {
        ASSERT_TRUE(b.get());
        g.TapButton(*b.get());
        g.Step();
    }
    void OpenPanel() {
        Press(MainSceneRefs().historyBtn);
        ASSERT_TRUE(panel().isOpen());
    }
    // A missing label reads "(none)", so a check for "" passes only when the label exists and is
    // blank.
    std::string Text(const ComponentRef<TextLabel>& l) { return l.get() ? l->text : "(none)"; }
    // Inactive bars are skipped, so the size of the result is the number of runs plotted. Heights
    // keep the order of the bars array, which runs from the oldest run to the newest.
    std::vector<float> ShownBars() {
        std::vector<float> heights;
        for (auto& b : panel().bars)
            if (b.get() && b->gameObject().activeInHierarchy()) heights.push_back(b->rect.h);
        return heights;
    }

    // Static so that it exists before the base class is constructed; each test's fixture
    // overwrites it with a new directory.
    inline static fs::path dir_;
};

// The summary comes from (40 + 120 + 0 + 60) / 4 = 55. Two runs share the date 2025-03-15 but only
// one has that day's seed, so a mark chosen by date alone would fail here.
TEST_F(HistoryPanelGame, ShowsTheRunsTheirPlotAndTheBestAndMeanScore) {
    const uint64_t daily = DailySeed(2025, 3, 15);
    Spit(file(),
         Lines({Line("2025-03-14", 2, 40, "closed in"), Line("2025-03-15", 6, 120, "killed by a rifle enemy", daily),
                Line("2025-03-15", 1, 0, "out of stamina"), Line("2025-03-16", 10, 60, "escaped")}));
    EXPECT_FALSE(panel().isOpen()) << "the panel waits for its button";
    OpenPanel();

    EXPECT_EQ(Text(panel().summaryLabel), "4 RUNS   BEST 120   MEAN 55");
    EXPECT_EQ(Text(panel().emptyLabel), "");
    EXPECT_EQ(Text(panel().noteLabel), "");
    // Newest first, each with its cause and level; the run on its day's seed is marked.
    const std::vector<std::array<std::string, 3>> rows = {
        {"2025-03-16   SCORE 60", "escaped on level 10", ""},
        {"2025-03-15   SCORE 0", "out of stamina on level 1", ""},
        {"2025-03-15   SCORE 120", "killed by a rifle enemy on level 6", "DAILY"},
        {"2025-03-14   SCORE 40", "closed in on level 2", ""},
        {"", "", ""},
    };
    // Four runs fill four rows; the fifth expected row is blank and checks that unused rows show
    // no text.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Text(panel().rows[i].line), rows[i][0]) << "row " << i;
        EXPECT_EQ(Text(panel().rows[i].cause), rows[i][1]) << "row " << i;
        EXPECT_EQ(Text(panel().rows[i].mark), rows[i][2]) << "row " << i;
    }
    // Oldest at the left, the best run as tall as the plot, a run that scored nothing still seen.
    const float h = panel().plot.h;
    // Heights scale to the best score, 120: the run of 40 gets a third of the plot and the run of
    // 60 a half. The run of 0 would have no height, so it gets kMinBar instead.
    std::vector<float> heights = ShownBars();
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_FLOAT_EQ(heights[0], h / 3.0f);
    EXPECT_FLOAT_EQ(heights[1], h);
    EXPECT_FLOAT_EQ(heights[2], HistoryPanel::kMinBar);
    EXPECT_FLOAT_EQ(heights[3], h / 2.0f);
    for (size_t i = 0; i < 4; ++i) {
        const SpriteRenderer& bar = *panel().bars[i].get();
        // A rect's y is its top edge here, so y plus height is the bottom, which must be the same
        // for tall and short bars.
        EXPECT_FLOAT_EQ(bar.rect.y + bar.rect.h, panel().plot.y + h) << "bars stand on the plot's base";
        if (i > 0) {
            EXPECT_GT(bar.rect.x, panel().bars[i - 1]->rect.x);
        }
        // Bars run oldest first while rows run newest first, so the daily run is bar 1 but row 2.
        EXPECT_EQ(bar.sprite, i == 1 ? HistoryPanel::kDailyBarSprite : HistoryPanel::kBarSprite) << i;
    }
    // The headless dump tells the same.
    auto dump = GameDump::Make(*g.world);
    ASSERT_TRUE(dump.contains("historyPanel"));
    EXPECT_EQ(dump["historyPanel"]["summary"], "4 RUNS   BEST 120   MEAN 55");
    ASSERT_EQ(dump["historyPanel"]["bars"].size(), 4u);
    EXPECT_FLOAT_EQ(dump["historyPanel"]["bars"][1].get<float>(), h);
    // The dump joins a row's parts with " | " and leaves out an empty mark along with its
    // separator.
    EXPECT_EQ(dump["historyPanel"]["rows"][1], "2025-03-15   SCORE 0 | out of stamina on level 1");
    EXPECT_EQ(dump["historyPanel"]["rows"][2], "2025-03-15   SCORE 120 | killed by a rifle enemy on level 6 | DAILY");
    Press(panel().closeButton);
    EXPECT_FALSE(GameDump::Make(*g.world).contains("historyPanel"));
}

// Run i scores i, so a score tells which run is shown. The summary covers all 60 runs, including
// the ten too old for the plot: their sum is 1830, and 1830 / 60 = 30.5.
TEST_F(HistoryPanelGame, PlotsTheNewestFiftyAndListsTheNewestEight) {
    std::vector<RunHistory::Entry> runs;
    for (int i = 1; i <= 60; ++i) runs.push_back(Line("2025-03-14", 1, i, "closed in"));
    Spit(file(), Lines(runs));
    OpenPanel();
    EXPECT_EQ(Text(panel().summaryLabel), "60 RUNS   BEST 60   MEAN 31");  // 30.5 rounds up
    std::vector<float> heights = ShownBars();
    ASSERT_EQ(heights.size(), HistoryPanel::kPlotRuns);
    // With 60 runs and room for 50, runs 1 to 10 are left out, so the leftmost bar is the run of
    // 11, scaled against the best, 60.
    EXPECT_FLOAT_EQ(heights.front(), panel().plot.h * 11.0f / 60.0f);  // runs 11..60
    EXPECT_FLOAT_EQ(heights.back(), panel().plot.h);
    EXPECT_EQ(Text(panel().rows.front().line), "2025-03-14   SCORE 60");
    // Eight rows counted down from 60 end at 53.
    EXPECT_EQ(Text(panel().rows.back().line), "2025-03-14   SCORE 53");
}

TEST_F(HistoryPanelGame, AnEmptyOrMissingHistorySaysNoRunsYet) {
    // The missing file has to come first, while the new directory is still empty. The second pass
    // also reopens a panel that has been closed once.
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty file" : "no file");
        if (exists) Spit(file(), "");
        OpenPanel();
        EXPECT_EQ(Text(panel().emptyLabel), "No runs yet");
        EXPECT_EQ(Text(panel().summaryLabel), "");
        EXPECT_EQ(Text(panel().rows.front().line), "");
        EXPECT_TRUE(ShownBars().empty());
        Press(panel().closeButton);
        EXPECT_FALSE(panel().isOpen());
    }
}

// The two damaged lines, one of plain text and one with three fields, stand before and between
// good ones, so reading has to go on past them. They count in the note but not in the summary: (30
// + 50) / 2 = 40.
TEST_F(HistoryPanelGame, DamagedLinesAreLeftOutCountedAndKept) {
    const std::string text = "garbage\n" + RunHistory::Format(Line("2025-03-14", 3, 30, "closed in")) + "\n" +
                             "42\t2025-03-14\t1\n" + RunHistory::Format(Line("2025-03-15", 4, 50, "out of stamina")) +
                             "\n";
    Spit(file(), text);
    OpenPanel();
    EXPECT_EQ(Text(panel().summaryLabel), "2 RUNS   BEST 50   MEAN 40");
    EXPECT_EQ(Text(panel().noteLabel), "2 damaged lines in the file, not shown");
    EXPECT_EQ(Text(panel().rows[0].line), "2025-03-15   SCORE 50");
    EXPECT_EQ(Text(panel().rows[1].line), "2025-03-14   SCORE 30");
    EXPECT_EQ(ShownBars().size(), 2u);
    EXPECT_EQ(Slurp(file()), text) << "looking changes nothing";
}

TEST_F(HistoryPanelGame, AFileThatCannotBeReadSaysSoAndIsKept) {
    // 2u << 20 is 2,097,152 bytes. The file is refused as a whole, so the note speaks of reading
    // and not of a number of damaged lines.
    const std::string big(2u << 20, 'x');
    Spit(file(), big);
    OpenPanel();
    EXPECT_EQ(Text(panel().emptyLabel), "No runs yet");
    EXPECT_NE(Text(panel().noteLabel).find("could not be read"), std::string::npos) << Text(panel().noteLabel);
    EXPECT_EQ(fs::file_size(file()), big.size());
}

TEST_F(HistoryPanelGame, TheMenuUnderneathTakesNoTapUntilClose) {
    Spit(file(), Lines({Line("2025-03-14", 2, 40, "closed in")}));
    const SceneRefs& r = MainSceneRefs();
    const std::vector<ComponentRef<Button>> menu = {r.startButtonL, r.startButtonR, r.dailyBtn,
                                                    r.historyBtn,   r.settingsBtn,  r.moreGamesBtn,
                                                    r.strL,         r.strR,         r.showLeaderBoardBtn};
    int clicks = 0;
    // The listeners hold a reference to the local counter, so they must not fire after this test's
    // scope ends.
    for (auto& b : menu) b->AddListener([&clicks] { ++clicks; });
    OpenPanel();
    // Opening the panel pressed historyBtn, which is in the list and has been counted, so the
    // count starts again here.
    clicks = 0;
    for (auto& b : menu) Press(b);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(panel().isOpen());
    EXPECT_FALSE(g.gm()->GAMESTART);
    // The buttons' own effects are checked as well as the added listeners: no game has started and
    // the menu has not begun to leave.
    EXPECT_EQ(g.gm()->menuAnimator->currentState(), "Shown");

    Press(panel().closeButton);
    EXPECT_FALSE(panel().isOpen());
    Press(r.settingsBtn);  // the menu is back under the finger
    // Exactly one click shows that the tap on the close button did not also reach a menu button
    // below it.
    EXPECT_EQ(clicks, 1);
}

TEST_F(HistoryPanelGame, ReopenedItReadsTheFileAgain) {
    OpenPanel();
    EXPECT_EQ(Text(panel().emptyLabel), "No runs yet");
    Press(panel().closeButton);
    // Append returns its error, so a false value means the line was written. It goes to the file
    // while the panel is closed, and only a new read on opening can show it.
    ASSERT_FALSE(RunHistory::Append(file(), Line("2025-03-14", 5, 70, "killed by a knife enemy")));
    OpenPanel();
    EXPECT_EQ(Text(panel().rows[0].cause), "killed by a knife enemy on level 5");
    EXPECT_EQ(Text(panel().summaryLabel), "1 RUN   BEST 70   MEAN 70");
}

}  // namespace
