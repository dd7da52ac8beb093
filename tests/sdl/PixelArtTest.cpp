/*
 * Feeds short texts to PixelArt's two parsers and checks the pixels or the error that comes back.
 * The picture tests start from the small palette built by Shared, and the damaged ones look for
 * the file's name and a telling part of the message.
 */
#include <gtest/gtest.h>

#include "frontend/sdl/PixelArt.h"

namespace zarvik {
namespace {

// The comment and the blank line in this text have to be skipped, not refused.
PixelArt::Palette Shared() {
    PixelArt::Palette p;
    std::string error;
    EXPECT_TRUE(PixelArt::ParsePalette("# shared\ncolor . none\ncolor k 0d0e12\n\ncolor w f2efe6\n", "palette.txt", p, error))
        << error;
    return p;
}

TEST(PixelArt, ReadsSizePaletteAndRows) {
    std::string error;
    // Also covers a CRLF line end, spaces after a row and blank lines at the end, none of which
    // may count as pixels or rows.
    auto art = PixelArt::Parse(
        "# a test picture\r\n"
        "size 3 2\n"
        "color r ff0000\n"
        "color w 00ff0080\n"  // a picture overrides a shared colour, with its own alpha
        "rows\n"
        "krw  \n"
        ".k.\n\n",
        "test.txt", Shared(), error);
    ASSERT_TRUE(art) << error;
    EXPECT_EQ(art->width, 3);
    EXPECT_EQ(art->height, 2);
    // Pixels are RRGGBBAA. A six-digit colour gets full alpha, an eight-digit one keeps its own,
    // and none gives 0.
    EXPECT_EQ(art->At(0, 0), 0x0d0e12ffu);
    EXPECT_EQ(art->At(1, 0), 0xff0000ffu);
    EXPECT_EQ(art->At(2, 0), 0x00ff0080u);
    EXPECT_EQ(art->At(0, 1), 0u);  // transparent
    EXPECT_EQ(art->At(1, 1), 0x0d0e12ffu);
}

struct Damaged {
    const char* what;
    const char* text;
    const char* message;  // a part of the error
};

class DamagedPixelArt : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedPixelArt, IsRejectedWithTheLine) {
    std::string error;
    auto art = PixelArt::Parse(GetParam().text, "bad.txt", Shared(), error);
    EXPECT_FALSE(art);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_NE(error.find("bad.txt"), std::string::npos) << error;
}

// The names become parts of test names, so they must be unique and made of letters and digits.
// Lines, rows and columns count from 1: in ShortRow the text's fourth line is the picture's row 2.
// In NoRows the pixels are read as a setting, hence the unknown line.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedPixelArt,
    ::testing::Values(Damaged{"NoSize", "rows\nkk\n", "no 'size'"},
                      Damaged{"ZeroSize", "size 0 2\nrows\n", "sides from 1"},
                      Damaged{"HugeSize", "size 4000 2\nrows\n", "sides from 1"},
                      Damaged{"SizeNotNumbers", "size two 2\nrows\n", "expected 'size"},
                      Damaged{"NoRows", "size 2 1\nkk\n", "unknown line 'kk'"},
                      Damaged{"RowsMissing", "size 2 1\n", "no 'rows'"},
                      Damaged{"ShortRow", "size 3 2\nrows\nkkk\nkk\n", ":4: row 2 has 2 pixels, expected 3"},
                      Damaged{"LongRow", "size 2 1\nrows\nkkk\n", "has 3 pixels"},
                      Damaged{"TooFewRows", "size 2 3\nrows\nkk\nkk\n", "2 rows, expected 3"},
                      Damaged{"TooManyRows", "size 2 1\nrows\nkk\nkk\n", "2 rows, expected 1"},
                      Damaged{"UnknownKey", "size 2 1\nrows\nkz\n", "'z' at column 2"},
                      Damaged{"BadColour", "size 1 1\ncolor z 12345\nrows\nz\n", "not RRGGBB"},
                      Damaged{"HashAsKey", "size 1 1\ncolor # 123456\nrows\nk\n", "other than '#'"},
                      Damaged{"LongKey", "size 1 1\ncolor zz 123456\nrows\nk\n", "one-character key"},
                      Damaged{"RowsWithWords", "size 1 1\nrows now\nk\n", "stands alone"}),
    [](const ::testing::TestParamInfo<Damaged>& p) { return std::string(p.param.what); });

// A palette takes colours only, so a size line is an error there. The second call has to put its
// own message into the reused error string.
TEST(PixelArt, DamagedPaletteNamesTheLine) {
    PixelArt::Palette p;
    std::string error;
    EXPECT_FALSE(PixelArt::ParsePalette("color a 000000\nsize 2 2\n", "palette.txt", p, error));
    EXPECT_NE(error.find("palette.txt:2:"), std::string::npos) << error;
    EXPECT_FALSE(PixelArt::ParsePalette("color a nothex\n", "palette.txt", p, error));
    EXPECT_NE(error.find("palette.txt:1:"), std::string::npos) << error;
}

}  // namespace
}  // namespace zarvik
