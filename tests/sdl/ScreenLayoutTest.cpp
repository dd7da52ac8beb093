#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/Button.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "frontend/sdl/ScreenLayout.h"
#include "scenes/GameQueries.h"
#include "scenes/ScreenForms.h"

namespace zarvik {
namespace {

const ScreenForm kBoard{ScreenForm::Kind::Board};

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
        ScreenLayout l = ScreenLayout::Make(c.w, c.h, c.wideAllowed ? kBoard : ScreenForm{});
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
    ScreenLayout portrait = ScreenLayout::Make(360, 640, {});
    Vec2 p = portrait.ToLogical({180, 320});
    EXPECT_FLOAT_EQ(p.x, 270);
    EXPECT_FLOAT_EQ(p.y, 480);

    ScreenLayout wide = ScreenLayout::Make(1600, 900, kBoard);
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

// A panel in a wide window is a column of its own, as tall as the window lets it be, beside the
// game under it (dimmed, taking no touch); in a tall window the portrait screen stands. Whatever
// the panel's shape, nothing leaves the window and the panel is larger than the portrait screen
// would show it.
TEST(ScreenLayout, APanelInAWideWindowStandsBesideTheGameUnderItAndTakesEveryTouch) {
    for (const UiRect panel : {UiRect{16, 196, 508, 688}, UiRect{0, 150, 540, 810}, UiRect{40, 330, 460, 290}})
        for (const auto& [w, h] : {std::pair{1600, 900}, std::pair{844, 390}, std::pair{1280, 800}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " panel " + std::to_string(panel.h));
            const ScreenLayout l = ScreenLayout::Make(w, h, {ScreenForm::Kind::Panel, panel});
            ASSERT_TRUE(l.wide);
            ASSERT_EQ(l.pieces.size(), 2u);
            EXPECT_TRUE(l.pieces[0].under);
            EXPECT_FALSE(l.pieces[1].under);
            EXPECT_GT(l.scale, std::min(static_cast<float>(w) / 540.0f, static_cast<float>(h) / 960.0f) * 1.1f);
            for (const auto& p : l.pieces) {
                EXPECT_GE(p.to.x, 0);
                EXPECT_GE(p.to.y, 0);
                EXPECT_LE(p.to.x + p.to.w, static_cast<float>(w) + 0.5f);
                EXPECT_LE(p.to.y + p.to.h, static_cast<float>(h) + 0.5f);
            }
            EXPECT_LE(l.pieces[0].to.x + l.pieces[0].to.w, l.pieces[1].to.x) << "side by side";
            // A touch on the dimmed game reaches the panel's edge, never what lies under the panel.
            const UiRect& game = l.pieces[0].to;
            const Vec2 p = l.ToLogical({game.x + game.w / 2, game.y + game.h / 2});
            EXPECT_NEAR(p.x, panel.x, 1);
            // And the panel's middle is where it is on the logical screen, both ways.
            const UiRect& own = l.pieces[1].to;
            const Vec2 mid = l.ToLogical({own.x + own.w / 2, own.y + own.h / 2});
            EXPECT_NEAR(mid.x, panel.cx(), 1);
            EXPECT_NEAR(mid.y, panel.cy(), 1);
            Vec2 back;
            ASSERT_TRUE(l.ToWindow(mid, back));
            EXPECT_NEAR(back.x, own.x + own.w / 2, 2);
        }
    EXPECT_FALSE(ScreenLayout::Make(390, 844, {ScreenForm::Kind::Panel, UiRect{16, 196, 508, 688}}).wide);
}

// Every piece of the interface a screen shows (under `root`, if given; a backdrop or a picture
// meant to span the whole screen aside) lies whole in one column of the layout, never half in
// each; how many there are.
int ExpectEachWholeInOneColumn(const TestGame& g, const ScreenLayout& l, const std::string& what,
                               const GameObject* root = nullptr) {
    auto under = [root](const GameObject* o) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return !root;
    };
    int pieces = 0;
    for (GameObject* o : g.world->Objects()) {
        if (!o->activeInHierarchy() || !under(o)) continue;
        for (auto& c : o->components()) {
            UiRect r{};
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && sr->screenSpace && !sr->sprite.empty())
                r = sr->rect;
            else if (auto* t = dynamic_cast<TextLabel*>(c.get()); t && !t->worldSpace && !t->text.empty())
                r = t->rect;
            else if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled && !b->swallowsOnly)
                r = b->rect;
            if (r.w <= 0 || !c->enabled || (r.w >= 540 && r.h >= 960)) continue;
            ++pieces;
            const bool whole = std::any_of(l.pieces.begin(), l.pieces.end(), [&](const ScreenLayout::Piece& p) {
                return r.y >= p.from.y - 0.5f && r.y + r.h <= p.from.y + p.from.h + 0.5f;
            });
            EXPECT_TRUE(whole) << what << ": " << o->name() << " from y " << r.y << " to " << r.y + r.h
                               << " is cut between two columns";
        }
    }
    return pieces;
}

// In a wide window the board's screen is cut in two columns under the board: every piece of the
// interface it shows (the stats bar, the line under the board, a notice's plate, the hand, the
// tutorial's banner) lies whole in one of them, never half in each.
TEST(ScreenLayout, EveryPieceOfTheBoardsInterfaceLiesWholeInOneColumnOfAWideWindow) {
    for (bool tutorial : {false, true}) {
        TestGame g(7, !tutorial);
        if (tutorial) {
            g.gm()->ShowTutorial();
            g.Step(200);
        } else {
            g.LoadBoard({"..........", "..........", "..........", "..........", "..........", "..........",
                         "..........", "..........", "..........", "P........K"});
        }
        g.services.Notify("Progress cannot be saved in /somewhere: No space left on device. Play goes on.");
        g.Step(5);
        const ScreenForm form = ScreenForms::Of(*g.world);
        ASSERT_EQ(form.kind, ScreenForm::Kind::Board);
        for (const auto& [w, h] : {std::pair{1600, 900}, std::pair{844, 390}}) {
            const ScreenLayout l = ScreenLayout::Make(w, h, form);
            ASSERT_TRUE(l.wide);
            EXPECT_GT(ExpectEachWholeInOneColumn(g, l, tutorial ? "tutorial" : "board"), 10);
        }
    }
}

// A first launch's intro, and the ending, in a wide window (a desktop's, a phone on its side) are
// each their night beside their words, as tall as the window lets them be: on a phone on its side
// the whole tall picture came out 390 pixels high, the intro's words 8 pixels and its CLOSE 32,
// and the ending's lines, wrapped at the smallest size, ran over each other.
TEST(ScreenLayout, TheIntroAndTheEndingInAWideWindowAreTheirNightBesideTheirWords) {
    struct Screen {
        const char* name;
        const char* root;
        const char* button;
    };
    for (const Screen& s :
         {Screen{"intro", "IntroPanel", "CloseIntroButton"}, Screen{"ending", nullptr, "RestartButton"}}) {
        SCOPED_TRACE(s.name);
        TestGame g(7, true, {}, true);
        if (std::string(s.name) == "ending") g.world->LoadSceneNow("LastScene");
        g.Step();
        ASSERT_EQ(GameQueries::Screen(*g.world), s.name);
        const ScreenForm form = ScreenForms::Of(*g.world);
        const Button& button = *g.world->FindByName(s.button)->GetComponent<Button>();
        for (const auto& [w, h] : {std::pair{1600, 900}, std::pair{844, 390}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            const ScreenLayout l = ScreenLayout::Make(w, h, form);
            ASSERT_TRUE(l.wide);
            ASSERT_EQ(l.pieces.size(), 2u);
            EXPECT_GT(ExpectEachWholeInOneColumn(g, l, s.name, s.root ? g.world->FindByName(s.root) : nullptr), 2);
            EXPECT_GE(button.rect.h * l.scale, 44.0f) << s.button << ", in the window's pixels";
            EXPECT_GT(l.scale, ScreenLayout::Make(w, h, {}).scale * 1.5f) << "larger than the portrait screen";
        }
        EXPECT_FALSE(ScreenLayout::Make(390, 844, form).wide) << "a tall window keeps the portrait screen";
    }
}

// The question before the tutorial is skipped is asked over the game in play: a wide window shows
// it over the board in the board's columns, as a phone does. A column cut round it would show the
// board a second time under it, beside the board dimmed. Asked over the menu, it takes the menu's
// column.
TEST(ScreenLayout, AQuestionOverTheBoardStaysOverTheBoardInAWideWindow) {
    TestGame g(7, false);
    g.TapButton(*g.world->FindByName("StartButtonL")->GetComponent<Button>());
    g.Step(240);
    g.TapButton(*g.world->FindByName("SkipTutorialButton")->GetComponent<Button>());
    g.Step();
    ASSERT_EQ(GameQueries::Screen(*g.world), "question");
    EXPECT_EQ(ScreenForms::Of(*g.world).kind, ScreenForm::Kind::Board);
    const ScreenLayout l = ScreenLayout::Make(1600, 900, ScreenForms::Of(*g.world));
    EXPECT_FALSE(l.HasUnder());

    TestGame menu(7);
    menu.prefs.SetInt("SavedGame", 1);
    menu.gm()->gameSavedToLoad = true;
    menu.Step();
    menu.TapButton(*menu.world->FindByName("NewGameButton")->GetComponent<Button>());
    menu.Step();
    ASSERT_EQ(GameQueries::Screen(*menu.world), "question");
    EXPECT_EQ(ScreenForms::Of(*menu.world).kind, ScreenForm::Kind::Panel);
}

}  // namespace
}  // namespace zarvik
