// The menu's DAILY button, tapped through the real input path with the history's clock set: the
// day's seed decides the first level, the history records it, the panels mark the run as daily;
// and a won game's line.
#include <ctime>
#include <limits>

#include "BeyondGame.h"
#include "HistoryFiles.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "core/GameState.h"
#include "flow/DailySeed.h"
#include "flow/GameOverManager.h"
#include "scenes/GameQueries.h"
#include "ui/ConfirmPanel.h"
#include "ui/DailyStart.h"
#include "ui/HistoryPanel.h"
#include "ui/MenuRows.h"

using namespace zarvik;
namespace fs = std::filesystem;

namespace {

constexpr std::time_t kPiDay = 1741953600;        // 2025-03-14, midday UTC
constexpr std::time_t kNextDay = kPiDay + 86400;  // 2025-03-15

void Press(TestGame& g, const ComponentRef<Button>& b) {
    ASSERT_TRUE(b.get());
    g.TapButton(*b.get());
    g.Step();
}

struct DailyLevel {
    std::string map;
    uint64_t recordedSeed = 0;
    int level = 0;
};

// A fresh launch on `launchSeed`, DAILY tapped on the date of `now`, the first level as it is dealt.
DailyLevel FirstDailyLevel(uint64_t launchSeed, std::time_t now) {
    TestGame g(launchSeed);
    RunHistory::instance()->clock = [now] { return now; };
    Press(g, MainSceneRefs().dailyBtn);
    DailyLevel out;
    EXPECT_TRUE(g.UntilPlayerTurn()) << g.Map();
    out.map = g.Map();
    out.recordedSeed = RunHistory::instance()->gameSeed();
    out.level = g.gm()->level;
    return out;
}

TEST(DailyStart, TheSameDayDealsTheSameFirstLevelWhateverTheLaunchSeed) {
    DailyLevel a = FirstDailyLevel(7, kPiDay);
    DailyLevel b = FirstDailyLevel(123456, kPiDay);
    DailyLevel other = FirstDailyLevel(7, kNextDay);
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.map, b.map);
    EXPECT_NE(a.map, other.map);
    EXPECT_EQ(a.recordedSeed, DailySeedOf(kPiDay));
    EXPECT_EQ(b.recordedSeed, DailySeedOf(kPiDay));
    EXPECT_EQ(other.recordedSeed, DailySeedOf(kNextDay));
    EXPECT_NE(a.recordedSeed, other.recordedSeed);
}

TEST(DailyStart, TheLaunchFlagAndTheButtonTakeTheSameDaysSeed) {
    std::tm local{};
    localtime_r(&kPiDay, &local);
    EXPECT_EQ(DailySeedOf(kPiDay), DailySeed(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    EXPECT_TRUE(IsDailySeed(DailySeedOf(kPiDay).value(), RunHistory::DateOf(kPiDay)));
    EXPECT_FALSE(IsDailySeed(DailySeedOf(kPiDay).value(), RunHistory::DateOf(kNextDay)));
    for (const char* bad : {"", "2025-02-30", "2025-3-14", "20x5-03-14", "2025-03-14 "})
        EXPECT_FALSE(IsDailySeed(DailySeed(2025, 3, 14), bad)) << bad;
}

TEST(DailyStart, BeforeTheTutorialIsDoneItStartsWithTheTutorialAsStartDoes) {
    TestGame g(7, /*tutorialDone=*/false);
    RunHistory::instance()->clock = [] { return kPiDay; };
    Press(g, MainSceneRefs().dailyBtn);
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->GAMESTART; }, 300));
    EXPECT_TRUE(g.gm()->SHOWTUTORIAL);
    EXPECT_EQ(g.gm()->level, 0);
    EXPECT_EQ(RunHistory::instance()->gameSeed(), DailySeedOf(kPiDay));
}

// Over a saved run DAILY asks first: NO keeps the run, YES forgets it for the day's game. A game
// paused under the menu is never thrown away by it.
TEST(DailyStart, ASavedRunIsLostOnlyAfterAYes) {
    TestGame g(7);
    RunHistory::instance()->clock = [] { return kPiDay; };
    g.prefs.SetInt("SavedGame", 1);
    g.gm()->gameSavedToLoad = true;  // as a launch with a saved game finds it
    g.Step();
    const SceneRefs& r = MainSceneRefs();
    ASSERT_TRUE(r.dailyBtn->interactable);
    Press(g, r.dailyBtn);
    ConfirmPanel& ask = *ConfirmPanel::instance();
    ASSERT_TRUE(ask.isOpen());
    EXPECT_EQ(ask.asked(), MenuRows::kNewGameQuestion);
    Press(g, ask.noButton);
    g.Step(60);
    EXPECT_FALSE(ask.isOpen());
    EXPECT_FALSE(g.gm()->GAMESTART);
    EXPECT_TRUE(g.gm()->gameSavedToLoad);
    EXPECT_EQ(g.prefs.GetInt("SavedGame"), 1);

    Press(g, r.dailyBtn);
    Press(g, ask.yesButton);
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    EXPECT_FALSE(g.prefs.HasKey("SavedGame")) << "the saved run is forgotten";
    EXPECT_EQ(g.gm()->level, 1);
    EXPECT_EQ(RunHistory::instance()->gameSeed(), DailySeedOf(kPiDay));

    // Paused under the menu: the running game is not thrown away.
    g.Step();
    ASSERT_TRUE(GameQueries::Tappable(r.pauseButton.get())) << r.pauseButton->interactable << g.gm()->GAMEPAUSED;
    Press(g, r.pauseButton);
    g.Step(60);
    ASSERT_TRUE(g.gm()->GAMEPAUSED);
    EXPECT_FALSE(r.dailyBtn->interactable);
}

// On a clock outside the years 1 to 9999 there is no day: DAILY says so and starts nothing.
TEST(DailyStart, OnAClockWithNoDayItSaysSoAndStartsNothing) {
    constexpr std::time_t kDay = 86400;
    for (std::time_t clock : {std::time_t{253402300800} + 2 * kDay, std::time_t{-62135596800} - 2 * kDay,
                              std::numeric_limits<std::time_t>::max()}) {
        SCOPED_TRACE(clock);
        TestGame g(7);
        RunHistory::instance()->clock = [clock] { return clock; };
        Press(g, MainSceneRefs().dailyBtn);
        g.Step(90);
        EXPECT_FALSE(g.gm()->GAMESTART);
        EXPECT_EQ(g.services.log.Count(std::string("Notice: ") + DailyStart::kNoDayNotice), 1u);
        EXPECT_FALSE(RunHistory::instance()->dailyUnderway());
        EXPECT_FALSE(g.prefs.HasKey(RunHistory::kDailyKey));
    }
}

class DailyHistoryGame : public BeyondGame {
protected:
    DailyHistoryGame() : BeyondGame(dir_ = FreshDir("daily")) {
        now_ = kPiDay;
        RunHistory::instance()->clock = [] { return now_; };
    }
    GameOverManager& go() { return *MainSceneRefs().gameOverManager->GetComponent<GameOverManager>(); }
    std::string Label(const char* name) {
        GameObject* o = g.world->FindByName(name);
        return o ? o->GetComponent<TextLabel>()->text : "(no label)";
    }
    // The prisoner's stamina runs out at his turn: the game ends there.
    void SpendAndEnd() {
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
        State().prisoner.stamina = 0;
        ASSERT_TRUE(g.StepUntil([&] { return !go().ending().empty(); }, 1200)) << g.Map();
        g.Step(2);
    }
    std::vector<RunHistory::Entry> FileEntries() { return RunHistory::Load(dir_ / RunHistory::kFileName).entries; }

    inline static fs::path dir_;
    inline static std::time_t now_ = kPiDay;
};

TEST_F(DailyHistoryGame, TheDailyRunIsRecordedOnItsSeedAndMarkedAndARetryIsNot) {
    g.services.seedUsed = 1234;
    Press(g, MainSceneRefs().dailyBtn);
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    g.Step();
    EXPECT_EQ(Label("StatsBarDaily"), RunHistory::kDailyMark) << "marked while it is played";
    now_ = kNextDay;  // played past midnight: still the day's run it began as
    SpendAndEnd();
    EXPECT_EQ(Label("GameOverDaily"), RunHistory::kDailyMark);
    EXPECT_EQ(Label("GameOverCause"), "out of stamina on level 1");

    // RETRY is a new game on the stream as it stands, not the day's deal.
    ASSERT_TRUE(g.StepUntil([&] { return go().retryButton->interactable; }, 600));
    Press(g, go().retryButton);
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    g.Step();
    EXPECT_EQ(Label("StatsBarDaily"), "") << "a retry is no daily run";
    SpendAndEnd();
    EXPECT_EQ(Label("GameOverDaily"), "");

    auto entries = FileEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].seed, DailySeedOf(kPiDay));
    EXPECT_EQ(entries[0].date, RunHistory::DateOf(kPiDay));
    EXPECT_TRUE(RunHistory::IsDaily(entries[0]));
    EXPECT_EQ(entries[1].seed, 1234u);
    EXPECT_EQ(entries[1].date, RunHistory::DateOf(kNextDay));
    EXPECT_FALSE(RunHistory::IsDaily(entries[1]));

    // The history panel marks the daily one.
    go().GoToMainMenu();
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->menuAnimator->currentState() == "Shown"; }, 300));
    g.Step(2);
    Press(g, MainSceneRefs().historyBtn);
    HistoryPanel& panel = *HistoryPanel::instance();
    ASSERT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.rows[0].mark->text, "");
    EXPECT_EQ(panel.rows[1].mark->text, "DAILY");
    EXPECT_EQ(panel.bars[0]->sprite, HistoryPanel::kDailyBarSprite);
    EXPECT_EQ(panel.bars[1]->sprite, HistoryPanel::kBarSprite);
}

TEST_F(DailyHistoryGame, AGameWonOnTheLastLevelAppendsItsLineOnce) {
    g.LoadBoard({"..........", "..........", "..........", "..T.......", "..........", "..P.......", "..........",
                 "..........", "..........", ".........."},
                10);
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Step(2);  // no guard left: the monitor is the door
    ASSERT_TRUE(TeleTvSuppliesAndDoor::instance()->becomeDoor);
    g.Swipe({2, 4}, {2, 5});
    ASSERT_TRUE(g.StepUntil([&] { return g.world->sceneName() == "LastScene"; }, 600)) << g.Map();
    g.Step(30);
    auto entries = FileEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].cause, RunHistory::kEscaped);
    EXPECT_EQ(entries[0].level, 10);
    EXPECT_EQ(entries[0].date, RunHistory::DateOf(kPiDay));
    EXPECT_EQ(RunHistory::CauseLine(entries[0]), "escaped on level 10");
}

}  // namespace
