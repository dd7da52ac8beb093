// A file of the player's that is there but cannot be read (another user's, after a run with sudo
// or a restore as root) is not damaged: the player is told once, play goes on, and the file is
// neither moved aside nor written over.

#include <gtest/gtest.h>

#include <map>

#include "SaveGameFixture.h"
#include "flow/ScoreManager.h"
#include "harness/OutOfReachFile.h"
#include "platform/AtomicFile.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "ui/RunHistory.h"

namespace zarvik::testing {
namespace {

using OutOfReach = SaveGameTest;

std::map<std::string, std::vector<uint8_t>> FilesOf(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = FileBytes(entry.path());
    return files;
}

TEST_F(OutOfReach, AFileThatCannotBeReadIsToldOnceAndLeftAsItIs) {
    struct Case {
        std::string file;
        bool damagedSave;     // the save does not read, so the game goes to its backup
        const char* instead;  // what the notice says the game does
        bool newGame;         // the continue starts a new game, which is not saved
    };
    const std::string save = SaveManager::kFileName;
    const Case cases[] = {
        {RunHistory::kFileName, false, "It is left as it is; this run's games are not added.", false},
        {LocalGamesService::kFileName, false, "It is left as it is; this run's medals are not kept.", false},
        {save, false, "It stays on offer; a new game starts, unsaved.", true},
        {save + SaveManager::kBackupSuffix, true, "It stays on offer; a new game starts, unsaved.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A run that wrote every file: a save and its backup, a best score, a history line and
        // the games service's records.
        FreshRunWithABackup();
        ScoreManager::instance()->AddScore(500);
        RunHistory::instance()->RecordEscape();
        game().Step();
        game_.reset();
        if (c.damagedSave) {
            auto bytes = FileBytes(SaveFile());
            bytes.resize(bytes.size() / 2);
            WriteBytes(SaveFile(), bytes);
        }
        const auto before = FilesOf(dir_);
        ASSERT_TRUE(before.count(c.file));
        const fs::path file = dir_ / c.file;
        {
            OutOfReachFile guard(file);
            if (!guard.holds()) GTEST_SKIP() << OutOfReachFile::kWhyNot;
            // The next launch plays on: a continue, a save, a new best score, a game's end.
            Launch();
            Continue();
            game().Step();
            EXPECT_TRUE(game().gm()->GAMESTART);
            EXPECT_EQ(game().gm()->level, c.newGame ? 1 : 3);
            saver().Save();
            ScoreManager::instance()->AddScore(700);
            RunHistory::instance()->RecordEscape();
            game().Step();
            saver().ResetSaveManager();
            const std::string notice = "cannot read " + file.string() + ": Permission denied. " + c.instead;
            EXPECT_EQ(game().services.log.Count("Notice: " + notice), 1u);
            EXPECT_EQ(LinesStartingWith(game().services.log, "Notice: "), 1u) << "told once, and only that";
            if (c.newGame) {
                EXPECT_EQ(SavedGameKey(), 1) << "the run that could not be read is still on offer";
            }
            game_.reset();
        }
        // The file is where it was, as it was; nothing was kept aside in its name.
        const auto after = FilesOf(dir_);
        ASSERT_TRUE(after.count(c.file));
        EXPECT_EQ(after.at(c.file), before.at(c.file));
        EXPECT_FALSE(fs::exists(dir_ / (c.file + ".bad")));
        if (c.newGame) {
            // Nothing of the run on offer was saved over: the damaged save is kept aside as ever.
            const std::string bak = save + SaveManager::kBackupSuffix;
            EXPECT_EQ(after.at(bak), before.at(bak));
            EXPECT_EQ(c.damagedSave ? after.at(save + SaveManager::kBadSuffix) : after.at(save), before.at(save));
        }
    }
}

// Whatever reads a data file tells a file it cannot open apart from a damaged one.
TEST_F(OutOfReach, TheFileLayerSaysTheFileIsOutOfReach) {
    const fs::path file = dir_ / "prefs.txt";
    std::ofstream(file) << "BestScore=120\n";
    {
        OutOfReachFile guard(file);
        if (!guard.holds()) GTEST_SKIP() << OutOfReachFile::kWhyNot;
        std::string error;
        AtomicFile::ReadFailure failure{};
        EXPECT_FALSE(AtomicFile::ReadAll(file, &error, 1024, AtomicFile::Source::dataFile, &failure));
        EXPECT_EQ(failure, AtomicFile::ReadFailure::outOfReach);
        EXPECT_EQ(error, "cannot read " + file.string() + ": Permission denied");
        PrefStore prefs(file, false);
        EXPECT_EQ(prefs.readError(), error);
        EXPECT_TRUE(prefs.values().empty());
        EXPECT_TRUE(prefs.warnings.empty()) << "not damaged";
        prefs.SetInt("BestScore", 5);  // kept in memory only
        EXPECT_EQ(prefs.GetInt("BestScore"), 5);
    }
    EXPECT_FALSE(fs::exists(dir_ / "prefs.txt.bad"));
    const auto bytes = FileBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BestScore=120\n");
}

}  // namespace
}  // namespace zarvik::testing
