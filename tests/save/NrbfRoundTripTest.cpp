/*
 * Holds the binary save reader and writer to the stored fixtures and to each other. A fixture
 * pairs a .zvk file with a .json file of the same board, so the reader is checked from bytes to
 * text and the writer from text to bytes. Boards built in code go through write and read as well,
 * which covers values and hand shapes the fixtures lack. The last test compares the reader's quick
 * and full paths, on intact streams and on fixtures with one byte changed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SaveFixtures.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/SavedGameboardJson.h"

namespace zarvik {
namespace {

using testing::kFixtureLibraryName;
using testing::MadeBoards;
using testing::ReadBytes;
using testing::ReadText;
using testing::SaveFixtureNames;
using testing::SaveFixturePath;

// Takes the board from the JSON text, so the byte comparison of the writer does not lean on
// NrbfReader for its input. A parse failure is recorded but does not stop the caller, which goes
// on with a default board.
SavedGameboard FixtureBoard(const std::string& name) {
    const auto parsed = FromJson(ReadText(SaveFixturePath(name + ".json")));
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed.board.value_or(SavedGameboard{});
}

TEST(NrbfReader, EveryFixtureReadsToItsJson) {
    for (const std::string& name : SaveFixtureNames()) {
        SCOPED_TRACE(name);
        const auto result = NrbfReader::Read(ReadBytes(SaveFixturePath(name + ".zvk")));
        // A failure leaves the whole test, because the next line dereferences the optional board;
        // fixtures later in the list are then not tried.
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(ToCanonicalJson(*result.board), ReadText(SaveFixturePath(name + ".json")));
        EXPECT_EQ(result.libraryName, kFixtureLibraryName);
    }
}

TEST(NrbfWriter, WritesTheFixtureBytesGivenTheFixtureLibrary) {
    for (const std::string& name : SaveFixtureNames()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> expected = ReadBytes(SaveFixturePath(name + ".zvk"));
        const std::vector<uint8_t> written =
            NrbfWriter::Write(FixtureBoard(name), kFixtureLibraryName);
        // Sizes are settled first because the loop indexes both vectors by the written size.
        // Stopping at the first unequal byte gives one offset to look at instead of a failure for
        // every byte after a shift.
        ASSERT_EQ(written.size(), expected.size());
        for (size_t i = 0; i < written.size(); ++i) {
            ASSERT_EQ(written[i], expected[i]) << "first difference at byte " << i;
        }
    }
}

TEST(NrbfWriter, FixtureBoardsRoundTripUnderTheGamesOwnLibrary) {
    for (const std::string& name : SaveFixtureNames()) {
        SCOPED_TRACE(name);
        const SavedGameboard board = FixtureBoard(name);
        // Written without a library name, the stream carries the writer's default one, so its
        // bytes cannot match the fixture's and the decoded board is compared instead.
        const auto back = NrbfReader::Read(NrbfWriter::Write(board));
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.board, board);
        EXPECT_EQ(back.libraryName, NrbfWriter::kDefaultLibraryName);
    }
}

TEST(NrbfWriter, MadeBoardsRoundTrip) {
    for (const SavedGameboard& board : MadeBoards()) {
        const auto back = NrbfReader::Read(NrbfWriter::Write(board));
        ASSERT_TRUE(back) << back.error << "\n" << ToCanonicalJson(board);
        EXPECT_EQ(*back.board, board) << ToCanonicalJson(board);
    }
}

// The save keeps its last bytes' verdict instead of reading them again: it must be the reader's.
TEST(NrbfWriter, ReadsBackSaysWhatTheReaderSaysOfTheWrittenFile) {
    std::vector<std::pair<std::string, SavedGameboard>> cases;
    for (const SavedGameboard& board : MadeBoards()) cases.emplace_back("made board", board);
    // This board has a card in slot 0, none in slot 1, and an action card. The helper below copies
    // it for every case, so a case differs from it by a single change.
    SavedGameboard base = MadeBoards().front();
    auto with = [&](const char* name, auto change) {
        SavedGameboard b = base;
        change(b);
        cases.emplace_back(name, b);
    };
    with("card type past the last", [](SavedGameboard& b) { b.cards[1] = SavedCard{1, 1, kSavedCardTypeMax + 1, 0}; });
    with("walk in the hand", [](SavedGameboard& b) { b.cards[0] = SavedCard{1, 1, 0, kSavedCardSubjectMax + 1}; });
    with("negative action card subject", [](SavedGameboard& b) { b.actionCard = SavedCard{1, 1, 0, -1}; });
    with("no kind in a cell", [](SavedGameboard& b) { b.world[3][4] = static_cast<Objects>(kObjectsMax + 1); });
    with("negative kind in a cell", [](SavedGameboard& b) { b.characters[0][9] = static_cast<Objects>(-1); });
    with("a level past the last a game saves", [](SavedGameboard& b) { b.level = kSavedLevels.max + 1; });
    with("a card's cost past a digit", [](SavedGameboard& b) { b.cards[0] = SavedCard{1, 10, 0, 0}; });
    for (const auto& [name, board] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SavedGameboardReadsBack(board), static_cast<bool>(NrbfReader::Read(NrbfWriter::Write(board))));
    }
    // Comparing two verdicts would also pass if both accepted everything, so one bad board is
    // pinned to false. It is the last case added, with a 10 where a card digit ends at 9; a case
    // appended after it would be tested here in its place.
    EXPECT_FALSE(SavedGameboardReadsBack(cases.back().second));
}

TEST(NrbfWriter, NullSlotsAreWrittenAsOneNullOrARun) {
    SavedGameboard board;
    // Slots 0 and 2 are filled, leaving single gaps at 1 and 3; clearing slot 2 further down joins
    // them into one gap of three.
    board.cards[0] = SavedCard{1, 1, 0, 0};
    board.cards[2] = SavedCard{2, 2, 0, 1};
    const std::vector<uint8_t> oneGap = NrbfWriter::Write(board);
    board.cards[2].reset();
    const std::vector<uint8_t> run = NrbfWriter::Write(board);
    // After the card array's item class and library: reference, then the empty slots.
    const std::vector<uint8_t> singleNulls = {0x0a, 0x09};  // slot 1 null, then slot 2's reference
    const std::vector<uint8_t> tripleRun = {0x0d, 0x03};    // slots 1..3 as one run
    auto contains = [](const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
               haystack.end();
    };
    EXPECT_TRUE(contains(oneGap, singleNulls));
    EXPECT_TRUE(contains(run, tripleRun));
}

TEST(NrbfWriter, LongLibraryNameUsesAMultiByteLengthPrefix) {
    // The format stores a string's length seven bits per byte, low bits first, with the top bit
    // meaning that more follows. 300 is 2 * 128 + 44, so its prefix is 0xAC 0x02; a name of up to
    // 127 bytes would need only one.
    const std::string name(300, 'L');
    const auto back = NrbfReader::Read(NrbfWriter::Write(FixtureBoard("start-level1"), name));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.libraryName, name);
}

// A stream in the game's own layout is read by a quick path and checked by writing it again; it
// must read as the full reader reads it, and leave every other stream to the full reader: the
// stored saves, boards made to cover every hand, long library names, and each stored save with
// any one byte changed (a board the quick path takes must be the full reader's, with its library).
TEST(NrbfReader, TheQuickPathReadsAsTheFullReader) {
    std::vector<std::vector<uint8_t>> streams;
    // Fixtures must go in first: the loop below tells them from made boards by index alone.
    for (const std::string& name : SaveFixtureNames()) streams.push_back(ReadBytes(SaveFixturePath(name + ".zvk")));
    for (const SavedGameboard& board : MadeBoards()) {
        streams.push_back(NrbfWriter::Write(board));
        streams.push_back(NrbfWriter::Write(board, std::string(200, 'n')));
    }
    auto expectSame = [](const std::vector<uint8_t>& bytes, const std::string& what) {
        const NrbfReadResult quick = NrbfReader::Read(bytes), full = NrbfReader::ReadFully(bytes);
        // Both paths must agree on success before either board is dereferenced. A failure here
        // returns from the lambda only, so the streams that follow are still compared.
        ASSERT_EQ(quick.board.has_value(), full.board.has_value()) << what << ": " << full.error;
        if (quick.board) {
            EXPECT_EQ(*quick.board, *full.board) << what;
            EXPECT_EQ(quick.libraryName, full.libraryName) << what;
        } else {
            EXPECT_EQ(quick.error, full.error) << what;
        }
    };
    size_t tried = 0;
    for (size_t s = 0; s < streams.size(); ++s) {
        expectSame(streams[s], "stream " + std::to_string(s));
        // Made boards are compared intact only; the byte changes are for the fixtures.
        if (s >= SaveFixtureNames().size()) continue;
        for (size_t at = 0; at < streams[s].size(); ++at)
            for (uint8_t change : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
                // A fresh copy each time keeps the damage to one byte. XOR with a nonzero mask is
                // sure to alter it: 0x09 becomes 0x08, 0x89 or 0xf6.
                std::vector<uint8_t> damaged = streams[s];
                damaged[at] = static_cast<uint8_t>(damaged[at] ^ change);
                expectSame(damaged, "stream " + std::to_string(s) + ", byte " + std::to_string(at));
                ++tried;
            }
    }
    // At three tries per byte, the fixtures must hold more than 10000 bytes together. A file that
    // cannot be opened reads as empty and adds no tries, so this stops the loop from passing on
    // nothing.
    EXPECT_GT(tried, 30000u);
}

}  // namespace
}  // namespace zarvik
