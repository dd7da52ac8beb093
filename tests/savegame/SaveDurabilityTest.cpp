// A save that never costs the player his game: the key protocol while writing, the backup of
// the previous save, damaged files kept aside, and the app killed in the middle of a save.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

#include "SaveGameFixture.h"
#include "board/BoardManager.h"
#include "flow/ScoreManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"

namespace zarvik::testing {
namespace {

using SaveDurability = SaveGameTest;

const std::vector<std::string> kSmallBoard = {
    "WWWWTWWWWW", "W........W", "W.K......W", "W........W", "W...P....W",
    "W........W", "W.o......W", "W......G.W", "W........W", "WWWWWWWWWW",
};

std::string TextOf(const fs::path& path) {
    auto bytes = FileBytes(path);
    return {bytes.begin(), bytes.end()};
}

size_t LinesStartingWith(const DebugLog& log, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST_F(SaveDurability, EachSaveKeepsThePreviousOneAsBackup) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    EXPECT_FALSE(fs::exists(Backup())) << "the first save has nothing to keep";
    game().gm()->level = 3;
    saver().Save();
    game().gm()->level = 4;
    saver().Save();
    ASSERT_EQ(SavedGameKey(), 1);
    ASSERT_TRUE(ReadRecord(SaveFile()));
    ASSERT_TRUE(ReadRecord(Backup()));
    EXPECT_EQ(ReadRecord(SaveFile())->level, 4);
    EXPECT_EQ(ReadRecord(Backup())->level, 3);
    ExpectBinaryFormatterReads(SaveFile());
    ExpectBinaryFormatterReads(Backup());
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension().string(), ".tmp") << "left behind: " << entry.path();
}

TEST_F(SaveDurability, ADamagedSaveDoesNotPushOutTheBackup) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    game().gm()->level = 3;
    saver().Save();
    // The save goes bad on disk; the next save must not take it for the previous good one.
    auto bytes = FileBytes(SaveFile());
    bytes.resize(bytes.size() / 2);
    WriteBytes(SaveFile(), bytes);
    game().gm()->level = 4;
    saver().Save();
    ASSERT_TRUE(ReadRecord(Backup()));
    EXPECT_EQ(ReadRecord(Backup())->level, 2);
    ASSERT_TRUE(ReadRecord(SaveFile()));
    EXPECT_EQ(ReadRecord(SaveFile())->level, 4);
    ExpectBinaryFormatterReads(SaveFile());
    ExpectBinaryFormatterReads(Backup());
}

// The save remembers what it wrote; a file put there by anything else is judged by reading it.
TEST_F(SaveDurability, AnotherGoodFileInPlaceOfTheLastSaveBecomesTheBackup) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    game().gm()->level = 3;
    saver().Save();
    const fs::path other = fs::path(ZARVIK_TEST_DATA) / "saves" / "midgame-slots-1-3-null.zvk";
    ASSERT_TRUE(ReadRecord(other));
    WriteBytes(SaveFile(), FileBytes(other));
    game().gm()->level = 4;
    saver().Save();
    EXPECT_EQ(FileBytes(Backup()), FileBytes(other));
    ASSERT_TRUE(ReadRecord(SaveFile()));
    EXPECT_EQ(ReadRecord(SaveFile())->level, 4);
}

TEST_F(SaveDurability, TheKeyIsZeroWhileTheNewFileIsWritten) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    ASSERT_EQ(SavedGameKey(), 1);
    const std::vector<uint8_t> first = FileBytes(SaveFile());

    // The new save is written to a temporary file beside the real one. Put a pipe there: the
    // writer blocks until this side reads, so we look at the preferences in mid-write. A pipe
    // cannot be flushed to disk, so that save then fails the way a full disk would.
    fs::path temporary = SaveFile();
    temporary += ".tmp";
    ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0) << std::strerror(errno);
    std::string prefsInMidWrite;
    std::vector<uint8_t> written;
    std::thread reader([&] {
        int fd = ::open(temporary.c_str(), O_RDONLY);
        if (fd < 0) return;
        prefsInMidWrite = TextOf(dir_ / "prefs.txt");
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            written.insert(written.end(), buffer, buffer + got);
        ::close(fd);
    });
    game().gm()->level = 7;
    saver().Save();
    // Should the save never have opened the pipe, let the reader go.
    if (int fd = ::open(temporary.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    reader.join();

    EXPECT_NE(prefsInMidWrite.find("SavedGame=0"), std::string::npos) << prefsInMidWrite;
    const auto inFlight = NrbfReader::Read(written);
    ASSERT_TRUE(inFlight) << inFlight.error;
    EXPECT_EQ(inFlight.board->level, 7);
    // The failed save counts as interrupted: no continue, the previous file untouched.
    EXPECT_EQ(SavedGameKey(), 0);
    EXPECT_EQ(FileBytes(SaveFile()), first);
    EXPECT_EQ(game().services.log.Count("GameSaved"), 1u);
    EXPECT_EQ(LinesStartingWith(game().services.log, "SaveFailed: "), 1u);
    Launch();
    EXPECT_FALSE(game().gm()->gameSavedToLoad);
}

enum class FileState { good, damaged, missing };

struct FallbackCase {
    const char* name;
    FileState save, backup;
    bool newGame;  // else the game continues from the backup
};

TEST_F(SaveDurability, AnUnreadableSaveFallsBackToTheBackupOrANewGame) {
    const FallbackCase cases[] = {
        {"damaged save, good backup", FileState::damaged, FileState::good, false},
        {"missing save, good backup", FileState::missing, FileState::good, false},
        {"damaged save and backup", FileState::damaged, FileState::damaged, true},
        {"damaged save, no backup", FileState::damaged, FileState::missing, true},
        {"no save at all", FileState::missing, FileState::missing, true},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        game_.reset();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Launch();
        game().LoadBoard(kSmallBoard, 2);
        saver().Save();  // becomes the backup, level 2
        game().gm()->level = 3;
        saver().Save();  // the save, level 3
        ASSERT_EQ(SavedGameKey(), 1);

        auto damage = [](const fs::path& path, FileState state) {
            if (state == FileState::missing) fs::remove(path);
            if (state != FileState::damaged) return;
            auto bytes = FileBytes(path);
            bytes.resize(bytes.size() * 2 / 3);  // cut short, as a failing disk leaves it
            WriteBytes(path, bytes);
        };
        damage(SaveFile(), c.save);
        damage(Backup(), c.backup);
        const bool hadSave = fs::exists(SaveFile());
        const std::vector<uint8_t> damagedSave =
            hadSave ? FileBytes(SaveFile()) : std::vector<uint8_t>{};
        const bool hadBackup = fs::exists(Backup());
        const std::vector<uint8_t> backupBytes =
            hadBackup ? FileBytes(Backup()) : std::vector<uint8_t>{};

        Launch();
        Continue();
        GameManager& gm = *game().gm();
        EXPECT_TRUE(gm.GAMESTART) << "never an empty board with no game running";
        EXPECT_EQ(gm.level, c.newGame ? 1 : 2);
        EXPECT_NE(game().player(), nullptr) << game().Map();
        EXPECT_EQ(LinesStartingWith(game().services.log, "SaveUnreadable: "), 1u);
        // Nothing the player had is gone: the damaged save is kept aside, the backup untouched.
        EXPECT_EQ(fs::exists(Bad()), hadSave);
        if (hadSave) {
            EXPECT_EQ(FileBytes(Bad()), damagedSave);
        }
        EXPECT_EQ(fs::exists(Backup()), hadBackup);
        if (hadBackup) {
            EXPECT_EQ(FileBytes(Backup()), backupBytes);
        }

        // And the game saves again as usual.
        saver().Save();
        EXPECT_EQ(SavedGameKey(), 1);
        ExpectBinaryFormatterReads(SaveFile());
    }
}

TEST_F(SaveDurability, AMissingSaveWithoutTheKeyBuildsNothing) {
    Launch();
    game().gm()->LoadGame();
    EXPECT_FALSE(game().gm()->GAMESTART);
    EXPECT_EQ(game().player(), nullptr);
    EXPECT_EQ(LinesStartingWith(game().services.log, "SaveUnreadable: "), 0u);
}

TEST_F(SaveDurability, ResetForgetsTheSaveButKeepsTheFile) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    saver().ResetSaveManager();
    EXPECT_EQ(SavedGameKey(), -1);
    EXPECT_TRUE(ReadRecord(SaveFile()));
    Launch();
    EXPECT_FALSE(game().gm()->gameSavedToLoad);
}

// The child: a real game saving in a loop as fast as it can, until it is killed.
[[noreturn]] void SaveUntilKilled(const fs::path& dir, int ready, int round) {
    try {
        TestGame child(static_cast<uint64_t>(round) + 1, true, dir);
        child.LoadBoard(kSmallBoard, 1 + round % 10);
        for (int32_t i = 0;; ++i) {
            ScoreManager::instance()->score = i;
            SaveManager::instance()->Save();
            if (i == 0 && ::write(ready, "s", 1) != 1) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST_F(SaveDurability, KilledAtAnyMomentOfASaveTheGameStillReads) {
    Random delays(20240611);
    constexpr int kRounds = 100;
    int claimed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            SaveUntilKilled(dir_, pipeFds[1], round);
        }
        ::close(pipeFds[1]);
        char byte = 0;
        const ssize_t got = ::read(pipeFds[0], &byte, 1);
        ::close(pipeFds[0]);
        if (got == 1) ::usleep(static_cast<useconds_t>(delays.Range(0, 15000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_EQ(got, 1) << "the child never completed its first save";
        ASSERT_TRUE(WIFSIGNALED(status));

        std::map<std::string, int32_t> prefs;
        ASSERT_FALSE(PrefStore::Parse(TextOf(dir_ / "prefs.txt"), prefs).has_value());
        const bool claims = prefs.count("SavedGame") && prefs["SavedGame"] == 1;
        const bool saveReads = ReadRecord(SaveFile()).has_value();
        if (claims) {
            ++claimed;
            ASSERT_TRUE(saveReads) << "\"SavedGame\" claims a save that does not read";
        }
        ASSERT_TRUE(saveReads || ReadRecord(Backup()).has_value())
            << "neither the save nor its backup reads";
        // Stronger than the key needs: the file under its own name is never half written.
        EXPECT_TRUE(saveReads) << "the save was left half written";
    }
    RecordProperty("roundsEndingWithACompleteSave", claimed);
    ExpectBinaryFormatterReads(SaveFile());

    // The next launch continues whatever the last complete save holds.
    const auto last = ReadRecord(SaveFile());
    ASSERT_TRUE(last);
    Launch();
    if (game().gm()->gameSavedToLoad) {
        Continue();
        EXPECT_TRUE(game().gm()->GAMESTART);
        EXPECT_EQ(game().gm()->level, last->level);
        EXPECT_EQ(ScoreManager::instance()->score, last->points);
    }
}

}  // namespace
}  // namespace zarvik::testing
