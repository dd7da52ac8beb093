#pragma once

// A scratch data directory per test, games that save into it and continue from it, and the
// checks every written save goes through: our reader and .NET's BinaryFormatter.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../interop/SaveCheckerRun.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/DebugLog.h"
#include "save/SaveManager.h"
#include "savefile/NrbfReader.h"
#include "savefile/SavedGameboardJson.h"

namespace zarvik::testing {

namespace fs = std::filesystem;

// Every kind of board object once, the prisoner at (4, 5), the monitor at (4, 9).
inline const std::vector<std::string> kEveryKindBoard = {
    "WWWWTWWWWW",  // y 9
    "W.K..G..SW", "W........W", "WR..B...DW",
    "W...P....W",  // y 5
    "WV......MW", "WX..A...mW", "Wt..f...oW", "Ww......eW",
    "WWWWWWWWWW",  // y 0
};

// A small level: the band, the monitor, a knife and a gun enemy, an oil stain.
inline const std::vector<std::string> kSmallBoard = {
    "WWWWTWWWWW", "W........W", "W.K......W", "W........W", "W...P....W",
    "W........W", "W.o......W", "W......G.W", "W........W", "WWWWWWWWWW",
};

inline std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many lines of the debug log begin with `prefix`.
inline size_t LinesStartingWith(const DebugLog& log, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The board in a save file, or none when it does not read.
inline std::optional<SavedGameboard> ReadRecord(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    auto read = NrbfReader::Read(FileBytes(path));
    return read.board;
}

// .NET's BinaryFormatter reads the file as the same board our reader sees.
inline void ExpectBinaryFormatterReads(const fs::path& path) {
    SCOPED_TRACE("BinaryFormatter reading " + path.string());
    auto ours = ReadRecord(path);
    ASSERT_TRUE(ours.has_value()) << "our reader rejects " << path;
#if defined(ZARVIK_MONO) && defined(ZARVIK_SAVE_CHECKER)
    const CheckerRun run =
        RunSaveChecker(ZARVIK_MONO, ZARVIK_SAVE_CHECKER, "read " + path.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, ToCanonicalJson(*ours));
#else
    GTEST_SKIP() << "mono or the save checker is not built: BinaryFormatter check left out";
#endif
}

class SaveGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = fs::path(ZARVIK_BINARY_DIR) / "savegame-scratch" /
               (name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        game_.reset();
        if (!HasFailure()) fs::remove_all(dir_);  // kept for a look when a test fails
    }

    // A new launch of the game on the same data directory; the previous one goes first.
    TestGame& Launch(uint64_t seed = 1) {
        game_.reset();
        game_ = std::make_unique<TestGame>(seed, true, dir_);
        return *game_;
    }
    TestGame& game() { return *game_; }
    // A fresh data directory and a run on the small board with two saves: the backup at level 2,
    // the save at level 3, continue on offer.
    void FreshRunWithABackup() {
        game_.reset();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Launch();
        game().LoadBoard(kSmallBoard, 2);
        saver().Save();  // becomes the backup, level 2
        game().gm()->level = 3;
        saver().Save();  // the save, level 3
    }
    SaveManager& saver() { return *SaveManager::instance(); }

    // The continue button's path, without the menu's half-second slide.
    void Continue() {
        ASSERT_TRUE(game().gm()->gameSavedToLoad) << "the menu offers no continue";
        game().gm()->LoadGame();
    }

    // "SavedGame" as stored, or -1 when absent.
    int SavedGameKey() const {
        return game_->prefs.HasKey(SaveManager::kSavedGameKey)
                   ? game_->prefs.GetInt(SaveManager::kSavedGameKey)
                   : -1;
    }

    fs::path SaveFile() const { return dir_ / SaveManager::kFileName; }
    fs::path WithSuffix(const char* suffix) const {
        fs::path p = SaveFile();
        p += suffix;
        return p;
    }
    fs::path Backup() const { return WithSuffix(SaveManager::kBackupSuffix); }
    fs::path Bad() const { return WithSuffix(SaveManager::kBadSuffix); }

    fs::path dir_;
    std::unique_ptr<TestGame> game_;
};

}  // namespace zarvik::testing
