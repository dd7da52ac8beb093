// `zarvik --inspect-save FILE`: the file as canonical JSON, or why it is not a save.

#include <gtest/gtest.h>

#include <cstddef>

#include "SaveGameFixture.h"
#include "save/SaveJsonPrinter.h"
#include "savefile/NrbfWriter.h"

namespace zarvik::testing {
namespace {

using SaveJsonPrinter = SaveGameTest;

TEST_F(SaveJsonPrinter, ASaveOfTheGamePrintsAsItsRecord) {
    Launch();
    game().LoadBoard(kEveryKindBoard, 5);
    saver().Save();
    const SaveInspection seen = InspectSave(SaveFile());
    EXPECT_EQ(seen.error, "");
    // The file is read back from disk and compared with the record the saver still holds in
    // memory, so a loss in writing or in reading would show.
    EXPECT_EQ(seen.json, ToCanonicalJson(saver().savedGameboard));
    ExpectBinaryFormatterReads(SaveFile());
}

TEST_F(SaveJsonPrinter, WhatIsNotASaveSaysWhy) {
    const std::vector<uint8_t> good = NrbfWriter::Write(SavedGameboard{});
    // The first half of a valid stream: it starts correctly and then ends too early, unlike the
    // text file, which is wrong from its first byte.
    WriteBytes(dir_ / "cut.zvk",
               {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)});
    WriteBytes(dir_ / "empty.zvk", {});
    WriteBytes(dir_ / "text.zvk", {'h', 'e', 'l', 'l', 'o'});
    // One byte over the reader's limit, the smallest size that must be refused for its length.
    std::vector<uint8_t> huge(NrbfReader::kMaxStreamBytes + 1, 0);
    WriteBytes(dir_ / "huge.zvk", huge);
    struct Case {
        const char* file;
        const char* error;  // how the message begins
    };
    // The empty prefix for huge.zvk matches any message; its wording is checked after the loop.
    // The "." entry resolves to the scratch directory itself, a path that exists but is no file.
    for (const Case& c : {Case{"cut.zvk", "not a saved board: at byte"},
                          Case{"empty.zvk", "not a saved board: at byte"},
                          Case{"text.zvk", "not a saved board: at byte"}, Case{"huge.zvk", ""},
                          Case{"absent.zvk", "no such file"}, Case{".", "not a regular file"}}) {
        SCOPED_TRACE(c.file);
        const SaveInspection seen = InspectSave(dir_ / c.file);
        EXPECT_EQ(seen.json, "");
        EXPECT_FALSE(seen.error.empty());
        EXPECT_EQ(seen.error.rfind(c.error, 0), 0u) << seen.error;
    }
    EXPECT_NE(InspectSave(dir_ / "huge.zvk").error.find("too large"), std::string::npos);
}

}  // namespace
}  // namespace zarvik::testing
