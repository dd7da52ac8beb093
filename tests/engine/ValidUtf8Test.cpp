// Text from outside the game made fit for the screen and the dump: what is UTF-8 stays, what is
// not becomes the replacement mark, byte by byte.
#include <gtest/gtest.h>

#include "platform/DebugLog.h"
#include "platform/ValidUtf8.h"

namespace zarvik {
namespace {

const std::string kMark = "\xEF\xBF\xBD";  // U+FFFD

TEST(ValidUtf8, KeepsWellFormedTextAndMarksEveryOtherByte) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "cannot read prefs.txt", "cannot read prefs.txt"},
        {"two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {"a lone 0xFF", "killed by a \xFF", "killed by a " + kMark},
        {"Latin-1", "caf\xE9!", "caf" + kMark + "!"},
        {"a sequence cut short at the end", "ab\xE2\x82", "ab" + kMark + kMark},
        {"a continuation byte alone", "\x80x", kMark + "x"},
        {"an overlong slash", "\xC0\xAF", kMark + kMark},
        {"an overlong three-byte form", "\xE0\x80\xAF", kMark + kMark + kMark},
        {"a surrogate", "\xED\xA0\x80", kMark + kMark + kMark},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kMark + kMark + kMark + kMark},
        {"a byte no sequence starts with", "\xF8\x88\x80\x80\x80", kMark + kMark + kMark + kMark + kMark},
        {"a good sequence after a bad lead", "\xC3\xC3\xA9", kMark + "\xC3\xA9"},
        {"a zero byte is a character", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidUtf8(c.in), c.out);
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out);
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in)));
    }
}

// The log is read back into the dump and onto stderr: a line quoting foreign bytes is kept with
// the marks in their place.
TEST(ValidUtf8, TheLogKeepsOnlyValidText) {
    DebugLog log;
    log.Log("SaveUnreadable: class \"\xFFSave\" is not part of a saved board");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "SaveUnreadable: class \"" + kMark + "Save\" is not part of a saved board");
}

}  // namespace
}  // namespace zarvik
