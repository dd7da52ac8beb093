// The keyboard as a finger: keys become the touches a finger gives, before the mis-tap guard.
#include <algorithm>
#include <string>
#include <vector>

#include "BeyondGame.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "platform/Button.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/GameQueries.h"
#include "scenes/KeyTouches.h"
#include "ui/TipsBoardController.h"

using namespace zarvik;

namespace {

class Keys : public BeyondGame {
protected:
    KeyTouches keys{*g.world};
    std::vector<zarvik::Touch> given;  // every touch the keys put into a frame

    // Presses the keys in turn, each one's touches played out frame by frame (as the window and
    // the scripts do: the keys first, then the guard).
    void Press(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            ASSERT_TRUE(keys.Press(n)) << n;
            do Frame();
            while (keys.pending());
        }
    }
    void Frame() {
        Input& in = g.world->input;
        keys.Fill(in);
        if (in.touchCount > 0) given.push_back(in.touches[0]);
        guard().Filter(in);
        g.world->Step(1.0f / 60.0f);
        in.Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool UntilMayAim() {
        for (int i = 0; i < 3000; ++i) {
            if (g.PlayerMayAim()) return true;
            Frame();
        }
        return false;
    }
};

TEST_F(Keys, ArrowsAimFromThePrisonerAndEnterReleases) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "...P......",
           "..........", "..........", ".........."});
    const int32_t stamina = State().prisoner.stamina;
    Press({"right", "d", "right"});
    EXPECT_TRUE(keys.holding());
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{6, 3}));
    ASSERT_GE(given.size(), 2u);
    EXPECT_EQ(given.front().phase, TouchPhase::Began);
    EXPECT_EQ(given.back().phase, TouchPhase::Moved);
    Press({"left"});
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{5, 3}));
    Press({"enter"});
    EXPECT_FALSE(keys.holding());
    EXPECT_EQ(given.back().phase, TouchPhase::Ended);
    ASSERT_TRUE(UntilMayAim()) << g.Map();
    EXPECT_EQ(CellOf(g.player()->position()), (Cell{5, 3}));
    EXPECT_EQ(State().prisoner.stamina, stamina - 2);
}

// A press across the aim is a new gesture (the first slide picks the direction for good); past
// the reach the aim stops, and the next press back counts from where it stopped.
TEST_F(Keys, AcrossTheAimStartsAnewAndPastTheReachCountsFromTheEnd) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "...P..W...",
           "..........", "..........", ".........."});
    Press({"up", "up"});
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{3, 5}));
    Press({"right"});
    EXPECT_EQ(given[given.size() - 3].phase, TouchPhase::Cancelled);
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{4, 3}));
    Press({"right", "right", "right", "right"});
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{5, 3})) << "the wall at (6, 3) stops the walk";
    Press({"left"});
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{4, 3}));
    Press({"esc"});
    EXPECT_FALSE(keys.holding());
    EXPECT_EQ(given.back().phase, TouchPhase::Cancelled);
    Frames(5);
    EXPECT_TRUE(g.PlayerMayAim()) << "a dropped aim is no move";
    EXPECT_EQ(CellOf(g.player()->position()), (Cell{3, 3}));
}

TEST_F(Keys, NumbersPickHandCards) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "...P......",
           "..........", "..........", ".........."});
    CardController* knife = g.GiveCard(CardSubject::knife, 1, 1, 1);
    ASSERT_NE(knife, nullptr);
    Frames(2);
    Press({"2"});
    Frames(60);  // the card flies into the selected slot
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), knife);
    EXPECT_EQ(State().prisoner.ACTION, CardSubject::knife);
    Press({"5"});
    Frames(60);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
    EXPECT_EQ(State().prisoner.ACTION, CardSubject::walk);
}

// Esc pauses, and Esc again goes on; Tab walks the buttons on screen and Enter presses the one it
// picked, through a tap like any other.
TEST_F(Keys, EscTogglesThePauseAndTabPicksAButtonForEnter) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "...P......",
           "..........", "..........", ".........."});
    Frames(2);
    Press({"esc"});
    Frames(40);
    EXPECT_EQ(GameQueries::Screen(*g.world), "paused");
    Press({"esc"});
    Frames(40);
    EXPECT_EQ(GameQueries::Screen(*g.world), "board");

    Press({"esc"});
    Frames(130);  // the start buttons rest 2 s after a press
    ASSERT_EQ(GameQueries::Screen(*g.world), "paused");
    Press({"tab"});
    Button* first = keys.focused();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->focused);
    EXPECT_EQ(first->gameObject().name(), "StartButtonL") << "the menu's first row, its left button";
    Press({"tab"});
    EXPECT_NE(keys.focused(), first);
    EXPECT_FALSE(first->focused);
    Press({"shift-tab"});
    ASSERT_EQ(keys.focused(), first);
    Press({"enter"});
    Frames(40);
    EXPECT_EQ(GameQueries::Screen(*g.world), "board");
}

// Over the intro of a first launch Tab picks its CLOSE alone, never a menu button hidden under the
// picture, and Esc closes it as it closes any open panel.
TEST(KeyFocus, OverTheIntroTabPicksItsCloseAloneAndEscClosesIt) {
    TestGame g(7, true, {}, true);
    KeyTouches keys(*g.world);
    auto press = [&](const char* name) {
        ASSERT_TRUE(keys.Press(name)) << name;
        do {
            keys.Fill(g.world->input);
            g.world->Step(1.0f / 60.0f);
            g.world->input.Clear();
        } while (keys.pending());
    };
    ASSERT_TRUE(GameQueries::Tappable(GameQueries::FindButton(*g.world, "close-intro")));
    for (int i = 0; i < 3; ++i) {
        press("tab");
        ASSERT_NE(keys.focused(), nullptr);
        EXPECT_EQ(keys.focused()->gameObject().name(), "CloseIntroButton");
    }
    press("esc");
    g.Step(2);
    EXPECT_EQ(GameQueries::FindButton(*g.world, "close-intro"), nullptr);
    EXPECT_EQ(g.prefs.GetInt("Intro"), 1);
    EXPECT_EQ(GameQueries::Screen(*g.world), "menu");
}

// Over the open tips board the up and down keys scroll it, as a finger's slide on the board does,
// down to its last lines (the controls) and back; they aim nothing.
TEST_F(Keys, UpAndDownScrollTheOpenTipsBoard) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "...P......",
           "..........", "..........", ".........."});
    Frames(2);
    TipsBoardController* tips = nullptr;
    if (GameObject* o = g.world->FindByName("TipsPanel")) tips = o->GetComponent<TipsBoardController>();
    ASSERT_NE(tips, nullptr);
    const int32_t stamina0 = State().prisoner.stamina;
    const Button* open = GameQueries::FindButton(*g.world, "tips");
    ASSERT_TRUE(GameQueries::Tappable(open));
    Tap(g.world->camera.ScreenToWorldPoint({open->rect.cx(), open->rect.cy()}).xy());
    Frames(40);
    ASSERT_TRUE(GameQueries::Tappable(GameQueries::FindButton(*g.world, "close-tips")));
    ASSERT_FLOAT_EQ(tips->PanelHeight(), tips->yMin);
    Press({"down"});
    const float one = tips->PanelHeight();
    EXPECT_GT(one, tips->yMin) << "down showed no further line";
    EXPECT_FALSE(keys.holding());
    for (int i = 0; i < 20; ++i) Press({"s"});
    EXPECT_FLOAT_EQ(tips->PanelHeight(), tips->yMax) << "the last lines are out of reach";
    Press({"up"});
    EXPECT_NEAR(tips->PanelHeight(), tips->yMax - (one - tips->yMin), 1e-4f);
    for (int i = 0; i < 20; ++i) Press({"w"});
    EXPECT_FLOAT_EQ(tips->PanelHeight(), tips->yMin);
    EXPECT_EQ(State().prisoner.stamina, stamina0);
}

// A real finger on the glass goes first: the keys' touches wait for a frame without one.
TEST_F(Keys, ARealTouchGoesFirst) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "...P......",
           "..........", "..........", ".........."});
    ASSERT_TRUE(keys.Press("right"));
    Input& in = g.world->input;
    in.touchCount = 1;
    in.touches[0] = zarvik::Touch{TouchPhase::Stationary, {5, 5}};
    keys.Fill(in);
    EXPECT_EQ(in.touches[0].position, (Vec2{5, 5}));
    EXPECT_TRUE(keys.pending());
    in.Clear();
    EXPECT_FALSE(keys.Press("f12"));
}

// Tab walks the buttons in reading order, rows top to bottom and each left to right, where a row
// holds the buttons within a few pixels of its first: the same order from every button, however
// the buttons were made.
TEST(KeyFocus, TabWalksTheButtonsRowByRowInOneOrder) {
    struct Made {
        const char* name;
        UiRect rect;
    };
    // Heights a few pixels apart in a chain: 100 and 103 share a row; 106 is more than a few below
    // its first, so C begins the next row although it lies near B.
    std::vector<Made> made = {
        {"A", {300, 100, 50, 40}}, {"B", {100, 103, 50, 40}}, {"C", {50, 106, 50, 40}}, {"D", {20, 300, 50, 40}}};
    do {
        std::string creation;
        for (const Made& m : made) creation += m.name;
        SCOPED_TRACE("made in the order " + creation);
        PrefStore prefs;
        Services services(prefs, 1);
        World world(services);
        for (const Made& m : made) world.CreateObject(m.name).AddComponent<Button>(m.name, m.rect);
        KeyTouches keys(world);
        std::string order;
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(keys.Press("tab"));
            ASSERT_NE(keys.focused(), nullptr);
            order += keys.focused()->gameObject().name();
        }
        EXPECT_EQ(order, "BACDBACD");
        std::string back;
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(keys.Press("shift-tab"));
            back += keys.focused()->gameObject().name();
        }
        EXPECT_EQ(back, "CABD");
    } while (std::next_permutation(made.begin(), made.end(),
                                   [](const Made& a, const Made& b) { return std::string(a.name) < b.name; }));
}

}  // namespace
