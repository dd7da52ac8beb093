// The stats bar's readings, the pause and tips buttons, and the scrolling tips board.
#include <gtest/gtest.h>

#include "FlowHelpers.h"
#include "core/GameState.h"
#include "flow/GameManager.h"
#include "platform/Animator.h"
#include "player/PlayerController.h"
#include "scenes/MainScene.h"
#include "ui/StatsBarController.h"
#include "ui/TipsBoardController.h"

using namespace zarvik;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Googletest builds a new fixture, and so a new TestGame, for each test. bar() fetches the
// instance at every call instead of holding a pointer to it.
class StatsBar : public ::testing::Test {
  protected:
    TestGame g;
    StatsBarController& bar() { return *StatsBarController::instance(); }
    // Copies the sprite names in the order of lifes, so a single comparison checks the number of
    // hearts as well as which ones are lit.
    std::vector<std::string> Hearts() {
        std::vector<std::string> out;
        for (auto& h : bar().lifes) out.push_back(h->sprite);
        return out;
    }
};
}  // namespace

TEST_F(StatsBar, StaminaTurnsRedAtTwentyAndBelow) {
    struct Case {
        int stamina;
        // 21 and 20 lie on either side of the threshold. -3 must show as "-3" and 150 as "150", so
        // the label holds the reading to neither zero nor a hundred.
        Color colour;
    } cases[] = {{21, kWhite}, {20, kRed}, {0, kRed}, {-3, kRed}, {150, kWhite}};
    for (const Case& c : cases) {
        State().prisoner.stamina = c.stamina;
        // The bar takes up the new stamina during a frame, so the label is read only after one has
        // run.
        g.Step();
        EXPECT_EQ(bar().staminaText->color, c.colour) << "stamina " << c.stamina;
        EXPECT_EQ(bar().staminaText->text, std::to_string(c.stamina));
    }
}

TEST_F(StatsBar, HeartsFollowTheLivesAndTheShieldItsState) {
    using H = std::vector<std::string>;
    struct Case {
        int lifes;
        // A life lights the hearts from the front: 2 gives on, on, off. With 5 lives the row is
        // still three lit hearts, since extra lives add none.
        H hearts;
    } cases[] = {
        {0, {"heart_off", "heart_off", "heart_off"}}, {1, {"heart_on", "heart_off", "heart_off"}},
        {2, {"heart_on", "heart_on", "heart_off"}},   {3, {"heart_on", "heart_on", "heart_on"}},
        {5, {"heart_on", "heart_on", "heart_on"}},
    };
    for (const Case& c : cases) {
        State().prisoner.lifes = c.lifes;
        // Refreshing the bar directly runs no frame, so the game has no turn to react to 0 lives
        // before the hearts are read.
        bar().CheckPlayerStats();
        EXPECT_EQ(Hearts(), c.hearts) << "lives " << c.lifes;
    }
    State().prisoner.shieldOn = true;
    g.Step();
    EXPECT_EQ(bar().shield->sprite, "shield_on");
    State().prisoner.shieldOn = false;
    g.Step();
    EXPECT_EQ(bar().shield->sprite, "shield_off");
}

TEST_F(StatsBar, ShowsLevelScoreAndTheActionName) {
    g.gm()->level = 7;
    State().prisoner.ACTION = CardSubject::walk;
    g.Step();
    EXPECT_EQ(bar().levelText->text, "7");
    EXPECT_EQ(bar().scoreText->text, "0");
    EXPECT_EQ(bar().actionText->text, "WALK");
    // Going through bomb changes the label to GRENADE, so the WALK expected for nothing below has
    // to be written anew and cannot be left over from the first check.
    State().prisoner.ACTION = CardSubject::bomb;
    g.Step();
    EXPECT_EQ(bar().actionText->text, "GRENADE");
    State().prisoner.ACTION = CardSubject::nothing;
    g.Step();
    EXPECT_EQ(bar().actionText->text, "WALK");
}

// All four pairs of the two flags are tried, and just started without paused enables the buttons.
// The order makes them go off, on and off again, so both directions of the switch are seen.
TEST_F(StatsBar, PauseAndTipsWorkOnlyWhileAGameRunsUnpaused) {
    Button& pause = ButtonNamed(g, "pause");
    Button& tips = ButtonNamed(g, "tips");
    struct Case {
        bool start, paused, expected;
    } cases[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    for (const Case& c : cases) {
        g.gm()->GAMESTART = c.start;
        g.gm()->GAMEPAUSED = c.paused;
        g.Step();
        EXPECT_EQ(pause.interactable, c.expected) << "start " << c.start << " paused " << c.paused;
        EXPECT_EQ(tips.interactable, c.expected) << "start " << c.start << " paused " << c.paused;
    }
}

TEST_F(StatsBar, LeavesBothButtonsToTheTutorialWhileItsOverlayIsOn) {
    MainSceneRefs().tutorialOverlay->SetActive(true);
    g.Step();
    Button& pause = ButtonNamed(g, "pause");
    pause.interactable = true;  // whatever the tutorial chose stays
    // With no overlay, a game that is not started would disable the button within one frame, as
    // the test above shows. Here it has to stay enabled through three.
    g.gm()->GAMESTART = false;
    g.Step(3);
    EXPECT_TRUE(pause.interactable);
}

TEST_F(StatsBar, PauseButtonPausesAndBringsTheMenu) {
    g.LoadBoard(Board({"P........."}));
    g.Step();
    Button& pause = ButtonNamed(g, "pause");
    ASSERT_TRUE(pause.interactable);
    // The count is taken just before the tap and compared as a difference, so triggers fired
    // earlier do not matter.
    int moves = g.gm()->menuAnimator->triggerCount("MoveMenu");
    g.TapButton(pause);
    EXPECT_TRUE(g.gm()->GAMEPAUSED);
    EXPECT_FALSE(pause.interactable);
    EXPECT_EQ(g.gm()->menuAnimator->triggerCount("MoveMenu"), moves + 1);
}

namespace {
// Opens the tips board before each test by the button a player would tap. A failed ASSERT in SetUp
// keeps the test body from running, so the tests use tips without checking it for null.
class Tips : public StatsBar {
  protected:
    void SetUp() override {
        g.LoadBoard(Board({"P........."}));
        g.Step();
        g.TapButton(ButtonNamed(g, "tips"));
        g.Step(40);  // the slide-in
        tips = Find<TipsBoardController>(g, "TipsPanel");
        ASSERT_NE(tips, nullptr);
    }
    // x stays at 4.5, so the panel's movement depends on toY - fromY alone: 3.0 to 4.25 is a
    // travel of 1.25.
    void DragVertically(float fromY, float toY) { g.Drag({{4.5f, fromY}, {4.5f, toY}}, 4); }
    TipsBoardController* tips = nullptr;
};
}  // namespace

TEST_F(Tips, OpeningPausesAndClosingResumes) {
    EXPECT_TRUE(g.gm()->GAMEPAUSED);
    EXPECT_TRUE(bar().tipsAnimator->GetBool("TipsOn"));
    EXPECT_TRUE(tips->gameObject().activeInHierarchy());
    g.TapButton(ButtonNamed(g, "close-tips"));
    EXPECT_FALSE(g.gm()->GAMEPAUSED);
    EXPECT_FALSE(bar().tipsAnimator->GetBool("TipsOn"));
    // The pause and the animator's flag end with the tap, but the panel's object is expected to be
    // inactive only after these frames.
    g.Step(40);
    EXPECT_FALSE(tips->gameObject().activeInHierarchy());
    EXPECT_TRUE(ButtonNamed(g, "pause").interactable);
}

TEST_F(Tips, ThePanelFollowsTheFingerWithinItsRange) {
    // The heights expected below are absolute and count from this zero: 1.25 after the first drag,
    // then 1.25 + 0.5 = 1.75 after the second.
    ASSERT_FLOAT_EQ(tips->PanelHeight(), 0.0f);
    GameObject& panel = tips->gameObject();
    GameObject* line = g.world->Get(panel.transform.children.front());
    // Measured before any drag, to be compared after the last one.
    float lineOffset = line->position().y - panel.position().y;

    DragVertically(3.0f, 4.25f);
    EXPECT_NEAR(tips->PanelHeight(), 1.25f, 1e-4f);
    DragVertically(2.0f, 2.5f);  // a drag from any height moves it by the finger's travel
    EXPECT_NEAR(tips->PanelHeight(), 1.75f, 1e-4f);
    // The travel is yMax + 4, more than the whole way up from 1.75, so the limit has to stop the
    // panel. The next drag goes the same distance down to test yMin.
    DragVertically(-2.0f, 2.0f + tips->yMax);  // past the top: held there
    EXPECT_FLOAT_EQ(tips->PanelHeight(), tips->yMax);
    DragVertically(2.0f + tips->yMax, -2.0f);
    EXPECT_FLOAT_EQ(tips->PanelHeight(), tips->yMin);
    EXPECT_NEAR(line->position().y - panel.position().y, lineOffset, 1e-4f)
        << "the lines scroll with the panel";
}

// The lines show only between the stats bar and the foot that holds CLOSE: at rest the first, and
// scrolled to its end the last (the controls), lie whole in that window, and CLOSE lies outside it,
// so it covers no line however far the board is scrolled.
TEST_F(Tips, EveryLineComesIntoItsWindowAndCloseCoversNone) {
    std::vector<const TextLabel*> lines;
    for (GameObject* o : ObjectsNamed(g, "TipLine")) lines.push_back(o->GetComponent<TextLabel>());
    // Besides expecting a full board, this keeps front() and back() below from being called on an
    // empty vector.
    ASSERT_GT(lines.size(), 20u);
    const UiRect window = lines.front()->within;
    ASSERT_GT(window.h, 0);
    // Turns a label's centre into a screen rectangle with its corner at the top left: a centre at
    // y 300 with height 40 gives 280 to 320.
    auto box = [&](const TextLabel* l) {
        const Vec2 c = g.world->camera.WorldToScreenPoint(l->gameObject().position());
        return UiRect{c.x - l->rect.w / 2, c.y - l->rect.h / 2, l->rect.w, l->rect.h};
    };
    // Checks the vertical extent only, and a line that just touches an edge of the window counts
    // as inside.
    auto inside = [&](const UiRect& r) { return r.y >= window.y && r.y + r.h <= window.y + window.h; };
    EXPECT_TRUE(inside(box(lines.front()))) << "the heading at rest";
    // One unit more travel than yMax, so the panel ends at its limit, which the next check
    // confirms before the last line is measured.
    DragVertically(-3.0f, -3.0f + tips->yMax + 1.0f);
    ASSERT_FLOAT_EQ(tips->PanelHeight(), tips->yMax);
    EXPECT_TRUE(inside(box(lines.back()))) << "\"" << lines.back()->text << "\" never comes above the foot";
    const UiRect close = ButtonNamed(g, "close-tips").rect;
    // Screen y grows downwards, so CLOSE has to begin at or below the window's lower edge.
    // Touching it is allowed.
    EXPECT_GE(close.y, window.y + window.h) << "CLOSE lies over the lines' window";
}
