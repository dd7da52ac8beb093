#include <gtest/gtest.h>

#include "platform/sdl/ScreenLayout.h"

namespace zarvik {
namespace {

// Tall windows keep the portrait screen whole; a wide one, while the board is played, puts what
// lies under the board beside it, and the board grows to the window's height.
TEST(ScreenLayout, TallWindowsArePortraitAndWideOnesTwoColumnsWhileTheBoardIsPlayed) {
    struct Case {
        int w, h;
        bool wideAllowed, wide;
        float scale;
    };
    for (const Case& c : {Case{540, 960, true, false, 1.0f}, Case{360, 640, true, false, 2.0f / 3.0f},
                          Case{1600, 900, true, true, 900.0f / ScreenLayout::kSplitY},
                          Case{1600, 900, false, false, 900.0f / 960.0f}, Case{1000, 960, true, false, 1.0f}}) {
        ScreenLayout l = ScreenLayout::Make(c.w, c.h, c.wideAllowed);
        EXPECT_EQ(l.wide, c.wide) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        ASSERT_EQ(l.pieces.size(), c.wide ? 2u : 1u);
        for (const auto& p : l.pieces) {
            EXPECT_GE(p.to.x, 0);
            EXPECT_GE(p.to.y, 0);
            EXPECT_LE(p.to.x + p.to.w, static_cast<float>(c.w) + 0.5f);
            EXPECT_LE(p.to.y + p.to.h, static_cast<float>(c.h) + 0.5f);
        }
    }
}

TEST(ScreenLayout, WindowPointsMapBackToTheLogicalScreen) {
    ScreenLayout portrait = ScreenLayout::Make(360, 640, false);
    Vec2 p = portrait.ToLogical({180, 320});
    EXPECT_FLOAT_EQ(p.x, 270);
    EXPECT_FLOAT_EQ(p.y, 480);

    ScreenLayout wide = ScreenLayout::Make(1600, 900, true);
    const auto& board = wide.pieces[0].to;
    const auto& hand = wide.pieces[1].to;
    EXPECT_GE(hand.x, board.x + board.w - 1) << "the hand's column lies right of the board's";
    // The middle of the right column is the middle of what lies under the board.
    Vec2 h = wide.ToLogical({hand.x + hand.w / 2, hand.y + hand.h / 2});
    EXPECT_NEAR(h.x, 270, 1);
    EXPECT_NEAR(h.y, ScreenLayout::kSplitY + (960 - ScreenLayout::kSplitY) / 2, 1);
    Vec2 top = wide.ToLogical({board.x + 1, board.y + 1});
    EXPECT_NEAR(top.x, 0, 2);
    EXPECT_NEAR(top.y, 0, 2);
    // Off every piece: the nearest point of the nearest one.
    Vec2 off = wide.ToLogical({1599, 0});
    EXPECT_NEAR(off.x, 540, 1);
    EXPECT_NEAR(off.y, ScreenLayout::kSplitY, 1);
}

}  // namespace
}  // namespace zarvik
