// A save that never costs the player his game: a save cut short keeps the previous one on offer,
// a finished run is never continued, the backup of the previous save, damaged files kept aside,
// and the app killed in the middle of a save or right after a game over.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "SaveGameFixture.h"
#include "board/BoardManager.h"
#include "flow/ScoreManager.h"
#include "harness/FileSizeLimit.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "savefile/NrbfWriter.h"
#include "ui/RunHistory.h"

namespace zarvik::testing {
namespace {

using SaveDurability = SaveGameTest;

std::string TextOf(const fs::path& path) {
    auto bytes = FileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The file's identity: a replacement is a new file, an untouched one keeps it.
ino_t InodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> StrayTemporaries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") out.push_back(entry.path().filename().string());
    return out;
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
    EXPECT_TRUE(StrayTemporaries(dir_).empty());
}

// The key says a continue is on offer; once it says so, a save has nothing to tell the
// preference file, and leaves it alone.
TEST_F(SaveDurability, OnlyARunsFirstSaveWritesThePreferenceFile) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    ASSERT_EQ(SavedGameKey(), 1);
    const ino_t prefsFile = InodeOf(dir_ / "prefs.txt");
    ASSERT_NE(prefsFile, 0u);
    for (int level = 3; level < 8; ++level) {
        game().gm()->level = level;
        saver().Save();
    }
    EXPECT_EQ(InodeOf(dir_ / "prefs.txt"), prefsFile) << "a save rewrote the preference file";
    EXPECT_EQ(ReadRecord(SaveFile())->level, 7);
}

// A turn cycle that changed nothing the save holds writes nothing: the file, its backup and the
// key stay as they are, and the game is on offer as before. The next change saves as usual.
TEST_F(SaveDurability, ASaveOfTheSameBoardWritesNothing) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    game().gm()->level = 3;
    saver().Save();
    const ino_t save = InodeOf(SaveFile()), backup = InodeOf(Backup());
    saver().Save();
    saver().Save();
    EXPECT_EQ(InodeOf(SaveFile()), save);
    EXPECT_EQ(InodeOf(Backup()), backup);
    EXPECT_EQ(ReadRecord(Backup())->level, 2);
    EXPECT_EQ(game().services.log.Count("GameSaved"), 4u);
    // Anything but this manager's own file in its place is written over, as every save does.
    const auto same = FileBytes(SaveFile());
    fs::remove(SaveFile());
    WriteBytes(SaveFile(), same);
    saver().Save();
    EXPECT_NE(InodeOf(SaveFile()), InodeOf(Backup()));
    EXPECT_EQ(FileBytes(SaveFile()), same);
    EXPECT_EQ(FileBytes(Backup()), same);
    game().gm()->level = 4;
    saver().Save();
    EXPECT_EQ(ReadRecord(SaveFile())->level, 4);
    EXPECT_EQ(ReadRecord(Backup())->level, 3);
    EXPECT_TRUE(StrayTemporaries(dir_).empty());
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

// A save cut short at any byte (a full disk, a file-size limit, a kill) leaves the previous
// save under its name and still on offer; the player is told once, and play goes on.
TEST_F(SaveDurability, ASaveCutShortAtAnyByteLeavesThePreviousGameOnOffer) {
    Launch();
    game().LoadBoard(kSmallBoard, 2);
    saver().Save();
    ASSERT_EQ(SavedGameKey(), 1);
    const std::vector<uint8_t> first = FileBytes(SaveFile());
    game().gm()->level = 7;
    const size_t size = NrbfWriter::Write(saver().CreateSavedGameboard()).size();
    ASSERT_GT(size, 100u);
    std::vector<size_t> cuts;
    for (size_t at = 0; at < size; at += 61) cuts.push_back(at);
    cuts.push_back(size - 1);
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(size));
        {
            FileSizeLimit full(cut);
            saver().Save();
        }
        EXPECT_EQ(SavedGameKey(), 1);
        EXPECT_EQ(FileBytes(SaveFile()), first);
        EXPECT_TRUE(StrayTemporaries(dir_).empty()) << StrayTemporaries(dir_).front();
    }
    EXPECT_EQ(game().services.log.Count("GameSaved"), 1u);
    EXPECT_EQ(LinesStartingWith(game().services.log, "SaveFailed: "), cuts.size());
    // One notice for the whole run, however often it fails.
    EXPECT_EQ(LinesStartingWith(game().services.log, "Notice: Progress cannot be saved in "), 1u);

    Launch();
    Continue();
    EXPECT_TRUE(game().gm()->GAMESTART);
    EXPECT_EQ(game().gm()->level, 2);
}

// Game over on a full disk: "SavedGame" cannot be deleted from the preference file, and the run
// is over all the same. Its board leaves the continue's name (a rename needs no space).
TEST_F(SaveDurability, ARunThatEndedOnAFullDiskIsNeverContinued) {
    Launch();
    game().LoadBoard(kSmallBoard, 5);
    saver().Save();
    game().gm()->level = 6;
    saver().Save();
    ASSERT_TRUE(fs::exists(Backup()));
    const std::vector<uint8_t> lastSave = FileBytes(SaveFile());
    {
        FileSizeLimit full(0);
        saver().ResetSaveManager();
    }
    EXPECT_NE(TextOf(dir_ / "prefs.txt").find("SavedGame=1"), std::string::npos) << "the disk was meant to be full";
    EXPECT_EQ(LinesStartingWith(game().services.log, "Preference write failed: "), 1u);
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(FileBytes(WithSuffix(SaveManager::kEndedSuffix)), lastSave) << "the board is kept, under another name";

    // The space is back: the next launch offers nothing, and says so in the file as well.
    Launch();
    EXPECT_FALSE(game().gm()->gameSavedToLoad);
    EXPECT_EQ(TextOf(dir_ / "prefs.txt").find("SavedGame"), std::string::npos);
    // A new run saves and continues as usual.
    game().LoadBoard(kSmallBoard, 1);
    saver().Save();
    Launch();
    Continue();
    EXPECT_EQ(game().gm()->level, 1);
}

// The files a new run finds are a finished run's: neither the board nor its backup may ever be
// continued in its place, not even when the new run's save goes bad.
TEST_F(SaveDurability, ANewRunsFirstSaveKeepsNoBackupOfAFinishedRun) {
    Launch();
    game().LoadBoard(kSmallBoard, 8);
    saver().Save();
    game().gm()->level = 9;
    saver().Save();
    ASSERT_TRUE(fs::exists(Backup()));
    saver().ResetSaveManager();  // game over
    game().gm()->level = 1;
    saver().Save();  // the next run's first save
    EXPECT_FALSE(fs::exists(Backup()));
    auto bytes = FileBytes(SaveFile());
    bytes.resize(bytes.size() / 2);
    WriteBytes(SaveFile(), bytes);

    Launch();
    Continue();
    EXPECT_EQ(game().gm()->level, 1) << "a new game, never the finished run";
    EXPECT_TRUE(game().gm()->GAMESTART);
    EXPECT_EQ(game().services.log.Count(std::string("Notice: ") + SaveManager::kUnreadableNotice), 1u);
}

// A damaged file is cut short, or holds a level no game saves (a flipped high byte).
enum class FileState { good, damaged, outOfRange, missing, pipe };

struct FallbackCase {
    const char* name;
    FileState save, backup;
    bool newGame;  // else the game continues from the backup
};

TEST_F(SaveDurability, AnUnreadableSaveFallsBackToTheBackupOrANewGame) {
    const FallbackCase cases[] = {
        {"damaged save, good backup", FileState::damaged, FileState::good, false},
        {"a level no game saves, good backup", FileState::outOfRange, FileState::good, false},
        {"a level no game saves in both", FileState::outOfRange, FileState::outOfRange, true},
        {"a pipe in place of the save, good backup", FileState::pipe, FileState::good, false},
        {"a pipe in place of both", FileState::pipe, FileState::pipe, true},
        {"missing save, good backup", FileState::missing, FileState::good, false},
        {"damaged save and backup", FileState::damaged, FileState::damaged, true},
        {"damaged save, no backup", FileState::damaged, FileState::missing, true},
        {"no save at all", FileState::missing, FileState::missing, true},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRunWithABackup();
        ASSERT_EQ(SavedGameKey(), 1);

        auto damage = [](const fs::path& path, FileState state) {
            if (state == FileState::missing || state == FileState::pipe) fs::remove(path);
            if (state == FileState::pipe) {
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
            }
            if (state != FileState::damaged && state != FileState::outOfRange) return;
            auto bytes = FileBytes(path);
            if (state == FileState::damaged) {
                bytes.resize(bytes.size() * 2 / 3);  // cut short, as a failing disk leaves it
            } else {
                auto record = NrbfReader::Read(bytes).board;
                ASSERT_TRUE(record);
                // level 2 or 3 becomes -16777214 or -16777213
                record->level = static_cast<int32_t>(static_cast<uint32_t>(record->level) ^ 0xFF000000u);
                bytes = NrbfWriter::Write(*record);
            }
            WriteBytes(path, bytes);
        };
        damage(SaveFile(), c.save);
        damage(Backup(), c.backup);
        // A pipe is never opened to be read here: it would wait for a writer.
        const bool hadSave = fs::exists(SaveFile());
        const std::vector<uint8_t> damagedSave = c.save == FileState::damaged || c.save == FileState::outOfRange
                                                     ? FileBytes(SaveFile())
                                                     : std::vector<uint8_t>{};
        const bool hadBackup = fs::exists(Backup());
        const std::vector<uint8_t> backupBytes =
            c.backup == FileState::pipe || !hadBackup ? std::vector<uint8_t>{} : FileBytes(Backup());

        Launch();
        Continue();
        GameManager& gm = *game().gm();
        EXPECT_TRUE(gm.GAMESTART) << "never an empty board with no game running";
        EXPECT_EQ(gm.level, c.newGame ? 1 : 2);
        EXPECT_NE(game().player(), nullptr) << game().Map();
        EXPECT_EQ(LinesStartingWith(game().services.log, "SaveUnreadable: "), 1u);
        // A new game in place of a continue is never a surprise.
        EXPECT_EQ(game().services.log.Count(std::string("Notice: ") + SaveManager::kUnreadableNotice),
                  c.newGame ? 1u : 0u);
        // Nothing the player had is gone: the damaged save is kept aside, the backup untouched.
        EXPECT_EQ(fs::exists(Bad()), hadSave);
        if (!damagedSave.empty()) {
            EXPECT_EQ(FileBytes(Bad()), damagedSave);
        }
        if (c.save == FileState::pipe) {
            EXPECT_TRUE(fs::is_fifo(Bad()));
        }
        // The backup continued from is left as it is; one that did not read either is kept aside
        // too, for the new run's first save removes whatever backup it finds.
        const fs::path backupNow = c.newGame ? fs::path(Backup().string() + SaveManager::kBadSuffix) : Backup();
        EXPECT_EQ(fs::exists(backupNow), hadBackup);
        if (hadBackup && c.backup != FileState::pipe) {
            EXPECT_EQ(FileBytes(backupNow), backupBytes);
        }
        if (c.newGame) {
            // No save is claimed for the new game until its first one: a player who quits now is
            // offered no continue over nothing, nor told again.
            EXPECT_EQ(SavedGameKey(), -1);
            Launch();
            EXPECT_FALSE(game().gm()->gameSavedToLoad);
            game().gm()->StartGame();
            game().Step();
        }

        // And the game saves again as usual.
        saver().Save();
        EXPECT_EQ(SavedGameKey(), 1);
        EXPECT_EQ(fs::exists(backupNow), hadBackup) << "a damaged file is never deleted";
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

// The children: a real game saving in a loop as fast as it can until it is killed, and one
// whose runs end (a game over) after a few saves each, telling the parent of every end.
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

constexpr int32_t kPointsPerRun = 1000;  // a save's score tells its run: run * kPointsPerRun + save

[[noreturn]] void EndRunsUntilKilled(const fs::path& dir, int ready, int round) {
    try {
        TestGame child(static_cast<uint64_t>(round) + 1, true, dir);
        child.LoadBoard(kSmallBoard, 3);
        for (int32_t run = round * 200;; ++run) {
            for (int32_t i = 0; i < 2 + run % 3; ++i) {
                ScoreManager::instance()->score = run * kPointsPerRun + i;
                SaveManager::instance()->Save();
            }
            SaveManager::instance()->ResetSaveManager();
            // Under way once its first run has ended; only once an end is on disk does the
            // parent hear of it, so a run it hears of has ended for good.
            if (run == round * 200 && ::write(ready, "s", 1) != 1) _exit(3);
            if (::write(ready, &run, sizeof run) != sizeof run) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

struct Killed {
    PrefStore::Values prefs;
    bool claims = false;                    // "SavedGame" = 1
    std::optional<SavedGameboard> save;     // the file under its own name, if it reads
    std::set<int32_t> endedRuns;            // what the child told before it died
};

// Starts `child`, lets it work for a random moment after it is under way, kills it, and reads what it left.
template <class Child>
Killed KillAtRandom(const fs::path& dir, int round, Random& delays, Child child) {
    Killed k;
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        child(dir, pipeFds[1], round);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const ssize_t got = ::read(pipeFds[0], &byte, 1);
    if (got == 1) ::usleep(static_cast<useconds_t>(delays.Range(0, 15000)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    int32_t run = 0;
    while (::read(pipeFds[0], &run, sizeof run) == sizeof run) k.endedRuns.insert(run);
    ::close(pipeFds[0]);
    EXPECT_EQ(got, 1) << "the child never got under way";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(PrefStore::Parse(TextOf(dir / "prefs.txt"), k.prefs).empty());
    k.claims = k.prefs.count("SavedGame") && k.prefs["SavedGame"] == 1;
    k.save = ReadRecord(dir / SaveManager::kFileName);
    return k;
}

TEST_F(SaveDurability, KilledAtAnyMomentOfASaveTheGameStillReadsAndIsStillOnOffer) {
    Random delays(20240611);
    constexpr int kRounds = 100;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Killed k = KillAtRandom(dir_, round, delays, SaveUntilKilled);
        ASSERT_TRUE(k.save || ReadRecord(Backup())) << "neither the save nor its backup reads";
        // Stronger than the key needs: the file under its own name is never half written.
        EXPECT_TRUE(k.save) << "the save was left half written";
        if (k.claims) {
            ASSERT_TRUE(k.save) << "\"SavedGame\" claims a save that does not read";
        }
        // Every round's game completed a save before the kill: it must be on offer.
        if (!k.claims) ++lost;
    }
    EXPECT_EQ(lost, 0) << "kills that left a readable save with no continue offered";
    ExpectBinaryFormatterReads(SaveFile());

    // The next launch continues whatever the last complete save holds.
    const auto last = ReadRecord(SaveFile());
    ASSERT_TRUE(last);
    Launch();
    Continue();
    EXPECT_TRUE(game().gm()->GAMESTART);
    EXPECT_EQ(game().gm()->level, last->level);
    EXPECT_EQ(ScoreManager::instance()->score, last->points);
}

// A game over and the kill right after it: a run the game has ended is never offered again,
// whatever moment the kill comes at.
// The ended run's line is in the history before its continue goes: at no moment (a kill) is the
// run neither on offer nor recorded.
TEST_F(SaveDurability, AnEndedRunIsRecordedBeforeItsContinueGoes) {
    Launch();
    // Walls on his four sides: he gives up on his first turn.
    game().LoadBoard({"..........", "..........", "..........", "..........", ".W........", "WPW.......", ".W........",
                      "..........", "..........", ".........."},
                     3);
    game().gm()->EnableGameOverManager();
    saver().Save();
    ASSERT_EQ(SavedGameKey(), 1);
    const fs::path history = dir_ / RunHistory::kFileName;
    bool gone = false;
    for (int frame = 0; frame < 1200 && !gone; ++frame) {
        game().Step();
        gone = SavedGameKey() == -1;
        if (gone) {
            EXPECT_EQ(RunHistory::Load(history).entries.size(), 1u) << "frame " << frame << ": the run is lost";
        }
    }
    ASSERT_TRUE(gone) << "the game never ended: " << game().Map();
}

TEST_F(SaveDurability, KilledRightAfterAGameOverTheRunIsNeverContinued) {
    Random delays(20240612);
    constexpr int kRounds = 60;
    int ended = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Killed k = KillAtRandom(dir_, round, delays, EndRunsUntilKilled);
        ended += static_cast<int>(k.endedRuns.size());
        if (!k.claims) continue;
        ASSERT_TRUE(k.save) << "\"SavedGame\" claims a save that does not read";
        EXPECT_EQ(k.endedRuns.count(k.save->points / kPointsPerRun), 0u)
            << "the continue on offer is of run " << k.save->points / kPointsPerRun << ", which had ended";
        // What the menu offers at launch is the same board.
        Launch();
        if (game().gm()->gameSavedToLoad) {
            Continue();
            EXPECT_EQ(k.endedRuns.count(ScoreManager::instance()->score / kPointsPerRun), 0u);
        }
        game_.reset();
    }
    RecordProperty("runsEnded", ended);
    EXPECT_GE(ended, kRounds) << "every round's child ended a run before it was killed";
}

}  // namespace
}  // namespace zarvik::testing
