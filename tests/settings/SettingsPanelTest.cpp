// The settings panel in the real main scene, driven by touches: opened from the menu, every
// setting's button storing and telling its value, nothing under the panel pressed through it,
// and the switches taking effect in the game without a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bot/BotDriver.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/Layers.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "player/PlayerController.h"
#include "savefile/SavedGameboard.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"
#include "scenes/MisTapGuard.h"
#include "scenes/SceneSettings.h"
#include "ui/AudioManager.h"
#include "ui/SettingsPanel.h"
#include "ui/ThreatPreview.h"

namespace zarvik {
namespace {

constexpr int kAction = CardController::kActionSlot;

class SettingsPanelTest : public ::testing::Test {
protected:
    explicit SettingsPanelTest(std::filesystem::path dataDir = {}) : g(5, true, std::move(dataDir)) {}

    Button& Named(const std::string& name) const {
        GameObject* o = g.world->FindByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<Button>();
    }
    SettingsPanel& panel() const { return *SettingsPanel::instance(); }
    void Open() {
        g.TapButton(*MainSceneRefs().settingsBtn.get());
        ASSERT_TRUE(panel().isOpen());
    }
    // A tap at a point of the logical screen.
    void TapScreen(float x, float y) {
        Vec3 w = g.world->camera.ScreenToWorldPoint({x, y});
        g.Tap({w.x, w.y});
    }
    // Every button of the menu counts its clicks.
    std::vector<int>& CountMenuClicks() {
        const SceneRefs& r = MainSceneRefs();
        for (const auto& b : {r.startButtonL, r.startButtonR, r.moreGamesBtn, r.strL, r.strR, r.showLeaderBoardBtn,
                              r.dailyBtn, r.historyBtn, r.settingsBtn}) {
            clicks_.push_back(0);
            size_t i = clicks_.size() - 1;
            b.get()->AddListener([this, i] { ++clicks_[i]; });
        }
        return clicks_;
    }
    int MenuClicks() const {
        int n = 0;
        for (int c : clicks_) n += c;
        return n;
    }
    // A game on a board with the hand of a continued game.
    void Play(const std::vector<std::string>& rows, const std::vector<std::optional<SavedCard>>& cards = {}) {
        g.LoadBoard(rows);
        SavedGameboard record;
        for (size_t i = 0; i < cards.size(); ++i) record.cards[i] = cards[i];
        g.hand()->LoadCards(record);
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
        ASSERT_TRUE(Settle());
    }
    // Until no card flies, and one frame more: the hand takes taps from the frame after.
    bool Settle() {
        const bool settled = g.StepUntil([this] { return g.hand()->CheckBoardInteractable(); }, 600);
        g.Step();
        return settled;
    }
    static SavedCard Card(CardSubject s, int reach, int cost) {
        const bool eye = s >= CardSubject::cam;
        return SavedCard{reach, cost, static_cast<int32_t>(eye ? CardType::EyeCard : CardType::WeaponCard),
                         static_cast<int32_t>(s)};
    }
    static float Mirrored(float x) { return 2.0f * SceneSettings::handMirrorX - x; }

    TestGame g;
    std::vector<int> clicks_;
};

TEST_F(SettingsPanelTest, SettingsOpensThePanelAndEveryButtonStoresAndTellsItsValue) {
    EXPECT_FALSE(panel().isOpen()) << "closed at launch";
    EXPECT_FALSE(GameQueries::Tappable(&Named("SpeedButton")));
    Open();
    struct Row {
        const char* button;
        const char* key;
        std::vector<std::string> labels;  // before the first tap, then after each
        std::vector<int32_t> stored;      // after each tap
    };
    const std::vector<Row> rows = {
        {"SpeedButton", "AnimationSpeed", {"SPEED 1x", "SPEED 2x", "SPEED 4x", "SPEED 1x"}, {2, 4, 1}},
        {"ShakeButton", "ScreenShake", {"SHAKE ON", "SHAKE OFF", "SHAKE ON"}, {0, 1}},
        {"LargeTextButton", "LargeText", {"LARGE TEXT OFF", "LARGE TEXT ON", "LARGE TEXT OFF"}, {1, 0}},
        {"HighContrastButton", "HighContrast", {"HIGH CONTRAST OFF", "HIGH CONTRAST ON", "HIGH CONTRAST OFF"}, {1, 0}},
        {"HandButton", "LeftHanded", {"HAND RIGHT", "HAND LEFT", "HAND RIGHT"}, {1, 0}},
        // Three ways, on two switches: the marks between aims go first, then the preview.
        {"ThreatPreviewButton",
         "DangerMarks",
         {"THREAT PREVIEW ALWAYS", "THREAT PREVIEW WHEN AIMING", "THREAT PREVIEW OFF", "THREAT PREVIEW ALWAYS"},
         {0, 0, 1}},
        {"MisTapGuardButton",
         "MisTapGuard",
         {"CONFIRM RISKY MOVES ON", "CONFIRM RISKY MOVES OFF", "CONFIRM RISKY MOVES ON"},
         {0, 1}},
        {"ReduceFlashingButton",
         "ReduceFlashing",
         {"REDUCE FLASHING OFF", "REDUCE FLASHING ON", "REDUCE FLASHING OFF"},
         {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Button& b = Named(row.button);
        EXPECT_TRUE(GameQueries::Tappable(&b));
        EXPECT_EQ(b.label, row.labels[0]);
        EXPECT_FALSE(g.prefs.HasKey(row.key)) << "nothing stored before a tap";
        for (size_t i = 0; i < row.stored.size(); ++i) {
            g.TapButton(b);
            EXPECT_EQ(g.prefs.GetInt(row.key, -1), row.stored[i]);
            EXPECT_EQ(b.label, row.labels[i + 1]);
        }
    }
    EXPECT_EQ(g.prefs.GetInt("ThreatPreview"), 1) << "ALWAYS is the preview on, and its marks between aims";
    g.TapButton(Named("CloseSettingsButton"));
    EXPECT_FALSE(panel().isOpen());
}

// MUSIC and SOUND are the audio manager's own switches ("MusicOn", "FxOn"): the sound plays by
// them at once and they are kept.
TEST_F(SettingsPanelTest, MusicAndSoundSwitchTheAudioAsItPlays) {
    AudioManager* audio = AudioManager::instance();
    ASSERT_NE(audio, nullptr);
    Open();
    for (auto [button, key, flag] : {std::tuple{"MusicButton", "MusicOn", &AudioManager::musicOn},
                                     std::tuple{"SoundButton", "FxOn", &AudioManager::fxOn}}) {
        SCOPED_TRACE(button);
        Button& b = Named(button);
        EXPECT_TRUE(audio->*flag);
        g.TapButton(b);
        EXPECT_FALSE(audio->*flag);
        EXPECT_EQ(g.prefs.GetInt(key, -1), 0);
        EXPECT_EQ(b.label.substr(b.label.find(' ') + 1), "OFF");
        g.TapButton(b);
        EXPECT_TRUE(audio->*flag);
        EXPECT_EQ(g.prefs.GetInt(key, -1), 1);
    }
}

TEST_F(SettingsPanelTest, OpeningAgainShowsWhatTheStoreHoldsAndDamagedValuesReadAsDefaults) {
    g.prefs.SetInt("AnimationSpeed", 3);
    g.prefs.SetInt("ScreenShake", 7);
    g.prefs.SetInt("LargeText", 1);
    g.prefs.SetInt("HighContrast", -4);
    g.prefs.SetInt("ThreatPreview", 0);
    g.prefs.SetInt("MisTapGuard", 2);
    Open();
    EXPECT_EQ(Named("SpeedButton").label, "SPEED 1x");
    EXPECT_EQ(Named("ShakeButton").label, "SHAKE ON");
    EXPECT_EQ(Named("LargeTextButton").label, "LARGE TEXT ON");
    EXPECT_EQ(Named("HighContrastButton").label, "HIGH CONTRAST OFF");
    EXPECT_EQ(Named("ThreatPreviewButton").label, "THREAT PREVIEW OFF");
    EXPECT_EQ(Named("MisTapGuardButton").label, "CONFIRM RISKY MOVES ON");
    // The two helpers read their switches the same way.
    EXPECT_FALSE(ThreatPreview::instance()->enabled());
    EXPECT_TRUE(MisTapGuard::instance()->enabled());
    g.TapButton(Named("SpeedButton"));
    EXPECT_EQ(g.prefs.GetInt("AnimationSpeed"), 2) << "a damaged speed counts as 1x";
}

TEST_F(SettingsPanelTest, NothingUnderTheOpenPanelTakesATapAndTheMenuWorksAgainOnceClosed) {
    CountMenuClicks();
    const Button& start = *MainSceneRefs().startButtonL.get();
    const float sx = start.rect.cx(), sy = start.rect.cy();
    Open();
    EXPECT_EQ(MenuClicks(), 1) << "the SETTINGS tap itself";
    // Under the panel: the start button, between two of the panel's rows, and the menu's lower row.
    const UiRect row0 = Named("SpeedButton").rect, row1 = Named("LargeTextButton").rect;
    TapScreen(sx, sy);
    TapScreen(row0.cx(), (row0.y + row0.h + row1.y) / 2);
    TapScreen(420, 840);
    g.Step(5);
    EXPECT_EQ(MenuClicks(), 1);
    EXPECT_FALSE(g.gm()->GAMESTART);
    EXPECT_TRUE(panel().isOpen()) << "a tap beside the buttons does not close it";
    // A finger resting on the backdrop does not show it pressed.
    g.TouchDown(g.world->camera.ScreenToWorldPoint({sx, sy}).xy());
    EXPECT_FALSE(panel().backdrop->pressed);
    EXPECT_FALSE(start.pressed);
    g.TouchUp(g.world->camera.ScreenToWorldPoint({sx, sy}).xy());

    g.TapButton(Named("CloseSettingsButton"));
    TapScreen(sx, sy);
    EXPECT_EQ(MenuClicks(), 2) << "the start button takes taps again";
}

TEST_F(SettingsPanelTest, EachTapIsInThePrefsFileAtOnce) {
    // A store on disk, as the game keeps it.
    const auto dir = std::filesystem::temp_directory_path() / "zarvik_settings_panel";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        TestGame disk(5, true, dir);
        GameObject* o = disk.world->FindByName("LargeTextButton");
        ASSERT_NE(o, nullptr);
        disk.TapButton(*MainSceneRefs().settingsBtn.get());
        disk.TapButton(*o->GetComponent<Button>());
        std::ifstream in(dir / "prefs.txt");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("LargeText=1\n"), std::string::npos) << text.str();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SettingsPanelTest, TheLeftHandedHandIsMirroredAndACardIsStillTakenAndTapped) {
    Open();
    g.TapButton(Named("HandButton"));
    g.TapButton(Named("CloseSettingsButton"));
    for (int i = 0; i < SceneSettings::MAXCARDS; ++i) {
        const Vec2 p = *GameQueries::SlotPoint(i);
        EXPECT_FLOAT_EQ(p.x, Mirrored(SceneSettings::handSlots[i].x)) << "slot " << i;
        EXPECT_FLOAT_EQ(p.y, SceneSettings::handSlots[i].y);
        EXPECT_EQ(g.world->FindByName("HandSlot" + std::to_string(i))->position().xy(), p) << "its frame moved too";
    }
    const Vec2 action = *GameQueries::SlotPoint(kAction);
    EXPECT_FLOAT_EQ(action.x, Mirrored(SceneSettings::actionCardSlot.x));
    EXPECT_LT(action.x, GameQueries::SlotPoint(0)->x) << "the selected card sits under the left thumb";

    // A card taken from the board lands in the mirrored slot 0, and a tap there selects it.
    std::vector<std::string> rows(10, "..........");
    rows[5] = "P..w......";
    Play(rows);
    g.Swipe({0, 4}, {3, 4});
    ASSERT_TRUE(g.StepUntil([this] { return g.hand()->cards[0].get() != nullptr; }, 600)) << g.Map();
    CardController* card = g.hand()->cards[0].get();
    ASSERT_TRUE(g.StepUntil([card] { return card->clickable && !card->moveCardInPosition; }, 600));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(card->gameObject().position().xy(), *GameQueries::SlotPoint(0));
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.TapSlot(0);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), card);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(card->gameObject().position().xy(), action);
    EXPECT_TRUE(card->clickable);

    // Back to right-handed during the game: the resting card flies to its slot's new place.
    panel().Tap(SettingsPanel::Row::Hand);
    EXPECT_EQ(g.prefs.GetInt("LeftHanded"), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(card->gameObject().position(), SceneSettings::actionCardSlot);
    EXPECT_TRUE(card->clickable);
    g.TapSlot(kAction);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(g.hand()->cards[0].get(), card) << "tapped where it now lies, back to the hand";
    EXPECT_EQ(card->gameObject().position(), SceneSettings::handSlots[0]);
}

TEST(SettingsHandTest, AStoredLeftHandIsLaidOutAtLaunchAndTheBotPlaysIt) {
    TestGame g(5, true);
    // As a launch with "LeftHanded=1" in the store: the scene is built again with it.
    g.prefs.SetInt("LeftHanded", 1);
    g.world->LoadSceneNow("MainScene");
    g.Step();
    EXPECT_FLOAT_EQ(GameQueries::SlotPoint(3)->x, 2.0f * SceneSettings::handMirrorX - SceneSettings::handSlots[3].x);

    // The bot finds the shotgun in the mirrored hand and fires it through touches.
    g.LoadBoard({"T.........", "..........", "..........", "..........", "..........", "...P..K...", "..........",
                 "..........", "..........", ".........V"});
    SavedGameboard record;
    record.cards[0] =
        SavedCard{1, 1, static_cast<int32_t>(CardType::EyeCard), static_cast<int32_t>(CardSubject::potion)};
    record.cards[1] =
        SavedCard{3, 1, static_cast<int32_t>(CardType::WeaponCard), static_cast<int32_t>(CardSubject::shotgun)};
    g.hand()->LoadCards(record);
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    ASSERT_NE(g.At({6, 4}, LayerSets::enemy), nullptr) << g.Map();
    CardController* shotgun = g.hand()->cards[1].get();
    ASSERT_NE(shotgun, nullptr);
    EXPECT_FLOAT_EQ(shotgun->gameObject().position().x,
                    2.0f * SceneSettings::handMirrorX - SceneSettings::handSlots[1].x);
    BotDriver driver(*g.world, 5, 1);
    bool killed = g.StepUntil(
        [&] {
            driver.Frame();
            return g.At({6, 4}, LayerSets::enemy) == nullptr;
        },
        600);
    EXPECT_TRUE(killed) << g.Map();
    EXPECT_EQ(CellOf(g.player()->position()), (Cell{3, 4})) << "he shot from where he stood";
    EXPECT_EQ(g.hand()->cards[1].get(), nullptr) << "the shotgun was taken from its mirrored slot";
}

// An imported game over the menu is the run on offer from then on: the stats bar shows its level,
// score and stamina, not those of the run it replaced.
TEST(SettingsImportTest, TheMenusStatsBarShowsTheImportedRun) {
    namespace fs = std::filesystem;
    const fs::path saves = fs::path(ZARVIK_TEST_DATA) / "saves";
    const fs::path dir = fs::temp_directory_path() / "zarvik-settings-import";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(saves / "midgame-slots-1-3-null.zvk", dir / "SavedGameboard.zvk");
    std::ofstream(dir / "prefs.txt") << "Intro=1\nSavedGame=1\nTutorialDone=1\n";
    {
        TestGame g(7, true, dir);
        // A front end that hands files over, as the browser's: the scene is built again with it.
        g.services.offerFile = [](const std::string&, const std::vector<uint8_t>&) {};
        g.services.pickFile = [] {};
        g.world->LoadSceneNow("MainScene");
        g.Step(2);
        auto text = [&](const char* name) { return g.world->FindByName(name)->GetComponent<TextLabel>()->text; };
        ASSERT_EQ(text("LevelText"), "3");
        std::ifstream in(saves / "shield-empty-hand.zvk", std::ios::binary);
        const std::vector<uint8_t> other{std::istreambuf_iterator<char>(in), {}};
        SettingsPanel::instance()->Imported(other);
        ASSERT_EQ(text("SettingsStatus"), "SAVED GAME IMPORTED: CONTINUE IT");
        g.Step(2);
        EXPECT_EQ(text("LevelText"), "5");
        EXPECT_EQ(text("ScoreText"), "2150");
        EXPECT_EQ(text("StaminaText"), "55");
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zarvik
