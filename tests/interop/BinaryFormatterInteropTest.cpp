// Our saved boards against .NET's BinaryFormatter: each side reads what the other writes, and
// given the same assembly name both write the same bytes.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "../save/SaveFixtures.h"
#include "SaveCheckerRun.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/SavedGameboardJson.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;
using testing::CheckerRun;
using testing::MadeBoards;
using testing::ReadBytes;
using testing::ReadText;
using testing::RunSaveChecker;
using testing::SaveFixtureNames;
using testing::SaveFixturePath;

// Runs the checker with mono; arguments are paths of our own scratch directory.
CheckerRun RunChecker(const std::string& arguments) {
    return RunSaveChecker(ZARVIK_MONO, ZARVIK_SAVE_CHECKER, arguments);
}

class BinaryFormatterInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = fs::path(ZARVIK_BINARY_DIR) / ("interop-" + std::to_string(getpid()));
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    std::string Path(const std::string& file) const { return (scratch_ / file).string(); }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Both directions for one board.
    void CheckBoard(const SavedGameboard& board, const std::string& label) {
        SCOPED_TRACE(label);
        const std::string json = ToCanonicalJson(board);

        // Ours, read by BinaryFormatter.
        const std::vector<uint8_t> ours = NrbfWriter::Write(board);
        WriteFile(Path("ours.zvk"), std::string(ours.begin(), ours.end()));
        const CheckerRun read = RunChecker("read " + Path("ours.zvk"));
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, json);

        // BinaryFormatter's, read by us.
        WriteFile(Path("board.json"), json);
        const CheckerRun write =
            RunChecker("write " + Path("board.json") + " " + Path("theirs.zvk"));
        ASSERT_EQ(write.status, 0) << write.output;
        const std::vector<uint8_t> theirs = ReadBytes(Path("theirs.zvk"));
        const auto back = NrbfReader::Read(theirs);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.board, board);
        EXPECT_EQ(back.libraryName.rfind("SaveChecker,", 0), 0u) << back.libraryName;

        // Same graph, same ids: only the assembly name told the two streams apart.
        EXPECT_TRUE(NrbfWriter::Write(board, back.libraryName) == theirs);
    }

    fs::path scratch_;
};

TEST_F(BinaryFormatterInterop, FixtureBoardsGoBothWays) {
    for (const std::string& name : SaveFixtureNames()) {
        const auto parsed = FromJson(ReadText(SaveFixturePath(name + ".json")));
        ASSERT_TRUE(parsed) << parsed.error;
        CheckBoard(*parsed.board, name);
    }
}

TEST_F(BinaryFormatterInterop, MadeBoardsGoBothWays) {
    // Board 0 has every kind in both layers and extreme numbers; the rest cover every pattern
    // of empty hand slots, with and without an action card.
    const std::vector<SavedGameboard> boards = MadeBoards();
    for (size_t index = 0; index < boards.size(); ++index) {
        CheckBoard(boards.at(index), "made board " + std::to_string(index));
    }
}

}  // namespace
}  // namespace zarvik
