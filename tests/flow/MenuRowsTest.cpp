// The menu as a player at a computer meets it, through taps: NEW GAME over a saved run (asked
// once), the pause panel's switches and QUIT, the records panel, and no link to nowhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "FlowHelpers.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/TextLabel.h"
#include "scenes/GameConfig.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"
#include "ui/AudioManager.h"
#include "ui/ConfirmPanel.h"
#include "ui/LeaderBoardManager.h"
#include "ui/MenuRows.h"
#include "ui/RecordsPanel.h"
#include "ui/StatsBarController.h"

namespace zarvik {
namespace {

class MenuRowsTest : public ::testing::Test {
protected:
    MenuRowsTest() : g(7) { g.Step(); }
    void Press(const char* name) {
        Button& b = ButtonNamed(g, name);
        ASSERT_TRUE(GameQueries::Tappable(&b)) << name;
        g.TapButton(b);
        g.Step();
    }
    bool Shown(const char* name) { return GameQueries::Tappable(GameQueries::FindButton(*g.world, name)); }
    // As a launch that finds a saved game.
    void SavedRun() {
        g.prefs.SetInt("SavedGame", 1);
        g.gm()->gameSavedToLoad = true;
        g.Step();
    }
    TestGame g;
};

TEST_F(MenuRowsTest, NewGameOverASavedRunAsksAndNoKeepsTheRun) {
    EXPECT_FALSE(Shown("new-game")) << "nothing saved: START is a new game already";
    SavedRun();
    ASSERT_TRUE(Shown("new-game"));
    Press("new-game");
    ConfirmPanel& ask = *ConfirmPanel::instance();
    ASSERT_TRUE(ask.isOpen());
    EXPECT_EQ(ask.question->text, MenuRows::kNewGameQuestion);
    // The question's backdrop takes every tap but its own buttons': START under it is not pressed.
    g.TapButton(*MainSceneRefs().startButtonL.get());
    g.Step(60);
    EXPECT_FALSE(g.gm()->GAMESTART);
    EXPECT_TRUE(ask.isOpen());
    Press("no");
    EXPECT_FALSE(ask.isOpen());
    g.Step(60);
    EXPECT_FALSE(g.gm()->GAMESTART);
    EXPECT_TRUE(g.gm()->gameSavedToLoad);
    EXPECT_EQ(g.prefs.GetInt("SavedGame"), 1);

    Press("new-game");
    Press("yes");
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    EXPECT_EQ(g.gm()->level, 1);
    EXPECT_EQ(g.gm()->cyclesStarted, 1u) << "a new game, not the saved one";
    EXPECT_FALSE(g.prefs.HasKey("SavedGame"));
    EXPECT_FALSE(Shown("new-game"));
}

// The pause panel is the menu over a paused game: MUSIC and SOUND switch the sound at once, and
// QUIT leaves where the program can be left (a window) and is not offered where it cannot.
TEST_F(MenuRowsTest, ThePausePanelHasTheSoundSwitchesAndQuitWhereThereIsAWindow) {
    EXPECT_FALSE(Shown("music"));
    Press("start");
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Step();
    Press("pause");
    g.Step(40);
    ASSERT_EQ(GameQueries::Screen(*g.world), "paused");
    ASSERT_TRUE(Shown("music"));
    ASSERT_TRUE(Shown("sound"));
    EXPECT_FALSE(Shown("quit")) << "nothing to leave without a window";
    EXPECT_EQ(ButtonNamed(g, "music").label, "MUSIC ON");
    Press("music");
    EXPECT_FALSE(AudioManager::instance()->musicOn);
    EXPECT_EQ(g.prefs.GetInt("MusicOn"), 0);
    EXPECT_EQ(ButtonNamed(g, "music").label, "MUSIC OFF");
    Press("sound");
    EXPECT_FALSE(AudioManager::instance()->fxOn);
    EXPECT_EQ(g.prefs.GetInt("FxOn"), 0);

    int quits = 0;
    g.services.quit = [&] { ++quits; };
    g.Step();
    Press("quit");
    EXPECT_EQ(quits, 1);
    // No link whose address is not configured.
    EXPECT_FALSE(MainSceneRefs().moreGamesBtn->gameObject().activeInHierarchy());
    EXPECT_FALSE(MainSceneRefs().strL->gameObject().activeInHierarchy());
}

// A link shows where the game's config names its address, and a tap opens that address.
TEST(MenuLinks, AConfiguredAddressShowsItsLinkAndATapOpensIt) {
    namespace fs = std::filesystem;
    // Named for this process: another test run on the machine writes its own.
    const fs::path cfg = fs::temp_directory_path() / ("zarvik-menu-links-" + std::to_string(::getpid()) + ".cfg");
    std::ofstream(cfg) << "# the installed game's addresses\nmoreGamesUrl = https://example.org/more\n"
                          "rateTheGameUrl=https://example.org/rate\nno line\n";
    GameConfig::Load(cfg.string());
    {
        TestGame g(7);
        std::vector<std::string> opened;
        g.services.openUrl = [&](const std::string& url) { opened.push_back(url); };
        g.Step();
        Button* more = MainSceneRefs().moreGamesBtn.get();
        ASSERT_TRUE(GameQueries::Tappable(more));
        EXPECT_TRUE(GameQueries::Tappable(MainSceneRefs().strL.get()));
        g.TapButton(*more);
        g.Step();
        EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/more"});
    }
    // Back to no addresses for the tests after this one in the same program.
    std::ofstream(cfg) << "moreGamesUrl =\nrateTheGameUrl =\n";
    GameConfig::Load(cfg.string());
    fs::remove(cfg);
}

TEST_F(MenuRowsTest, RecordsShowsTheBestRunsAndEveryMedalWithItsProgress) {
    g.prefs.SetInt("Knifer", 37);
    g.prefs.SetInt("BestScore", 420);
    g.prefs.SetInt("BestLevel", 4);
    LeaderBoardManager::InitMedals();
    Press("records");
    RecordsPanel& p = *RecordsPanel::instance();
    ASSERT_TRUE(p.isOpen());
    std::vector<std::string> medals;
    for (auto& l : p.medalLines) medals.push_back(l->text);
    EXPECT_NE(std::find(medals.begin(), medals.end(), "Knifer  37 / 100"), medals.end());
    EXPECT_NE(std::find(medals.begin(), medals.end(), "Killer  0 / 50"), medals.end());
    EXPECT_EQ(p.bestLabel->text, "BEST SCORE 420   BEST LEVEL 4");
    EXPECT_EQ(p.runLines[0]->text, "No runs yet");
    Press("close-records");
    EXPECT_FALSE(p.isOpen());
}

// Over the menu, the stats bar shows the saved run it would continue, not the zeros of no game
// (nor the shield of the game played last).
TEST(MenuStatsBar, ShowsTheSavedRunsLevelScoreStaminaLivesAndShield) {
    namespace fs = std::filesystem;
    struct Case {
        const char* save;
        const char *level, *score, *stamina;
        size_t hearts;
        const char* shield;
    } cases[] = {
        {"midgame-slots-1-3-null.zvk", "3", "420", "64", 2, "shield_off"},
        {"shield-empty-hand.zvk", "5", "2150", "55", 3, "shield_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        const fs::path dir = fs::temp_directory_path() / ("zarvik-menu-saved-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(ZARVIK_TEST_DATA) / "saves" / c.save, dir / "SavedGameboard.zvk");
        std::ofstream(dir / "prefs.txt") << "Intro=1\nSavedGame=1\nTutorialDone=1\n";
        {
            TestGame g(7, true, dir);
            g.Step(2);
            auto text = [&](const char* name) { return g.world->FindByName(name)->GetComponent<TextLabel>()->text; };
            EXPECT_EQ(text("LevelText"), c.level);
            EXPECT_EQ(text("ScoreText"), c.score);
            EXPECT_EQ(text("StaminaText"), c.stamina);
            const StatsBarController& bar = *StatsBarController::instance();
            EXPECT_EQ(std::count_if(bar.lifes.begin(), bar.lifes.end(),
                                    [](const auto& h) { return h->sprite == "heart_on"; }),
                      static_cast<std::ptrdiff_t>(c.hearts));
            EXPECT_EQ(bar.shield->sprite, c.shield);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace zarvik
