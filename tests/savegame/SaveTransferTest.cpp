// Storage that lands later (the browser's), and the saved game carried to and from a file: the
// key claims a save only once the storage has it, never for a run that ended meanwhile; EXPORT
// gives the file's bytes; IMPORT continues the board it brings, or refuses and changes nothing.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SaveGameFixture.h"
#include "board/BoardManager.h"
#include "harness/FileSizeLimit.h"
#include "savefile/NrbfWriter.h"
#include "scenes/MainScene.h"
#include "ui/SettingsPanel.h"

namespace zarvik::testing {
namespace {

const std::vector<std::string> kBoard = {
    "WWWWTWWWWW", "W........W", "W.K......W", "W........W", "W...P....W",
    "W........W", "W.o......W", "W......G.W", "W........W", "WWWWWWWWWW",
};

// Every file of a directory with its bytes.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = FileBytes(e.path());
    return files;
}

class SaveTransfer : public SaveGameTest {
protected:
    // A launch whose storage keeps what is written until Store() and whose front end can hand
    // files over, as the browser's does (the scene is built again with them).
    TestGame& LaunchLikeBrowser(bool tutorialDone = true) {
        game_.reset();
        game_ = std::make_unique<TestGame>(1, tutorialDone, dir_);
        Services& s = game().services;
        s.whenStored = [this](std::function<void()> then) { waiting_.push_back(std::move(then)); };
        s.offerFile = [this](const std::string& name, const std::vector<uint8_t>& bytes) { offered_[name] = bytes; };
        s.pickFile = [this] { ++picks_; };
        game().world->LoadSceneNow("MainScene");
        game().Step();
        return game();
    }
    // The storage has everything written so far.
    void Store() {
        auto now = std::move(waiting_);
        waiting_.clear();
        for (auto& f : now) f();
    }
    SettingsPanel& panel() { return *SettingsPanel::instance(); }
    std::string Status() {
        GameObject* o = game().world->FindByName("SettingsStatus");
        return o ? o->GetComponent<TextLabel>()->text : "(no status line)";
    }
    void OpenPanel() {
        game().TapButton(*MainSceneRefs().settingsBtn.get());
        ASSERT_TRUE(panel().isOpen());
    }
    void TapNamed(const std::string& name) {
        GameObject* o = game().world->FindByName(name);
        ASSERT_NE(o, nullptr) << name;
        game().TapButton(*o->GetComponent<Button>());
    }

    std::vector<std::function<void()>> waiting_;
    std::map<std::string, std::vector<uint8_t>> offered_;
    int picks_ = 0;
};

TEST_F(SaveTransfer, TheKeyClaimsASaveOnlyOnceTheStorageHasIt) {
    LaunchLikeBrowser();
    game().LoadBoard(kBoard, 2);
    saver().Save();
    ASSERT_TRUE(ReadRecord(SaveFile())) << "the file is written at once";
    EXPECT_NE(SavedGameKey(), 1) << "claimed before the storage had the file";
    Store();
    EXPECT_EQ(SavedGameKey(), 1);

    // A run that ends while its last save is still on the way is not continued.
    saver().Save();
    saver().ResetSaveManager();  // the game over
    Store();
    EXPECT_EQ(SavedGameKey(), -1) << "a finished run was claimed back";
}

TEST_F(SaveTransfer, TheDesktopPanelHasNoExportOrImport) {
    Launch();
    EXPECT_EQ(game().world->FindByName("ExportButton"), nullptr);
    EXPECT_EQ(game().world->FindByName("ImportButton"), nullptr);
}

TEST_F(SaveTransfer, ExportGivesTheSavedFileAndImportContinuesItsBoard) {
    LaunchLikeBrowser();
    OpenPanel();
    TapNamed("ExportButton");
    EXPECT_TRUE(offered_.empty());
    EXPECT_EQ(Status(), "NO SAVED GAME TO EXPORT");

    game().LoadBoard(kBoard, 3);
    saver().Save();
    Store();
    const std::vector<uint8_t> saved = FileBytes(SaveFile());
    const SavedGameboard board = *ReadRecord(SaveFile());
    game().world->LoadSceneNow("MainScene");
    game().Step();
    OpenPanel();
    TapNamed("ExportButton");
    ASSERT_EQ(offered_.count(SettingsPanel::kExportName), 1u);
    EXPECT_EQ(offered_[SettingsPanel::kExportName], saved);
    EXPECT_EQ(Status(), "SAVED GAME EXPORTED");

    // The file goes to a fresh install, the tutorial not played: there it is the game to
    // continue, now and after a restart.
    const std::vector<uint8_t> file = offered_[SettingsPanel::kExportName];
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    LaunchLikeBrowser(false);
    ASSERT_FALSE(game().gm()->gameSavedToLoad);
    OpenPanel();
    TapNamed("ImportButton");
    EXPECT_EQ(picks_, 1) << "the file picker was not asked for";
    panel().Imported(file);
    EXPECT_EQ(Status(), "SAVED GAME IMPORTED: CONTINUE IT");
    EXPECT_EQ(FileBytes(SaveFile()), file);
    Store();
    EXPECT_EQ(SavedGameKey(), 1);
    LaunchLikeBrowser(false);
    EXPECT_FALSE(game().gm()->SHOWTUTORIAL);
    Continue();
    EXPECT_EQ(saver().CreateSavedGameboard(), board);
    EXPECT_EQ(game().gm()->level, 3);
}

TEST_F(SaveTransfer, AFileThatDoesNotReadIsRefusedAndChangesNothing) {
    LaunchLikeBrowser();
    game().LoadBoard(kBoard, 2);
    saver().Save();
    Store();
    game().world->LoadSceneNow("MainScene");
    game().Step();
    const auto before = Snapshot(dir_);
    std::vector<uint8_t> cut = FileBytes(SaveFile());
    cut.resize(cut.size() / 2);
    const std::vector<std::vector<uint8_t>> refused = {{}, {'h', 'e', 'l', 'l', 'o'}, cut};
    OpenPanel();
    for (const auto& bytes : refused) {
        panel().Imported(bytes);
        Store();
        EXPECT_EQ(Status(), "NOT A SAVED GAME: NOTHING CHANGED");
        EXPECT_EQ(Snapshot(dir_), before);
        EXPECT_EQ(SavedGameKey(), 1);
    }
    EXPECT_TRUE(game().gm()->gameSavedToLoad) << "the game to continue is still the one saved";
}

TEST_F(SaveTransfer, DuringAGameImportSaysHowToReachTheMenuAndOpensNoPicker) {
    LaunchLikeBrowser();
    game().LoadBoard(kBoard, 2);
    saver().Save();
    Store();
    const std::vector<uint8_t> file = FileBytes(SaveFile());
    ASSERT_TRUE(game().gm()->GAMESTART);
    panel().Open();  // from the pause panel, over the game
    TapNamed("ImportButton");
    // A page has no way back to the menu but a reload (the game is saved every turn cycle).
    EXPECT_EQ(picks_, 0) << "a file was asked for that could only be refused";
    EXPECT_EQ(Status(), "IMPORT FROM THE MENU: RELOAD THE PAGE");
    panel().Imported(file);  // one picked before the game started, arriving now
    EXPECT_EQ(Status(), "IMPORT FROM THE MENU: RELOAD THE PAGE");
    Store();
    EXPECT_EQ(FileBytes(SaveFile()), file) << "the game under way was replaced";
}

TEST_F(SaveTransfer, AGoodFileTheStorageCannotKeepIsNotCalledNoSavedGame) {
    LaunchLikeBrowser();
    game().LoadBoard(kBoard, 2);
    saver().Save();
    Store();
    const std::vector<uint8_t> saved = FileBytes(SaveFile());
    game().LoadBoard(kBoard, 4);
    const std::vector<uint8_t> other = NrbfWriter::Write(saver().CreateSavedGameboard());
    game().world->LoadSceneNow("MainScene");
    game().Step();
    OpenPanel();
    {
        FileSizeLimit full(10);
        panel().Imported(other);
    }
    Store();
    EXPECT_EQ(Status(), "IT COULD NOT BE STORED: NOT IMPORTED");
    EXPECT_EQ(FileBytes(SaveFile()), saved) << "the saved run was replaced";
    EXPECT_EQ(SavedGameKey(), 1);
    EXPECT_TRUE(game().gm()->gameSavedToLoad);
}

}  // namespace
}  // namespace zarvik::testing
