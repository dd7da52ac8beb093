// What the game teaches as it is played, through the touches a finger gives: the line under the
// board (a long press on a thing, the selected card) and the gesture hint.
#include "BeyondGame.h"
#include "core/BoardConstants.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "platform/SpriteRenderer.h"
#include "scenes/GameQueries.h"
#include "scenes/GestureHint.h"
#include "scenes/InfoLine.h"
#include "scenes/KeyTouches.h"
#include "ui/AimReach.h"

using namespace zarvik;

namespace {

class Teaching : public BeyondGame {
protected:
    std::string Line() { return InfoLine::instance()->text(); }
    // A finger resting on a cell past the long-press time, still down.
    void RestOn(Cell c) {
        Touch(TestGame::W(c), TouchPhase::Began);
        for (int i = 0; i < 40; ++i) Touch(TestGame::W(c), TouchPhase::Stationary);
    }
    bool FingerShown() {
        GameObject* f = GestureHint::instance()->finger.get();
        return f && f->activeInHierarchy();
    }
};

// A long press reads what it rests on; an enemy's next turn is its own decision code's answer
// (next to the prisoner the guard with the knife attacks him; far off it steps his way).
TEST_F(Teaching, ALongPressNamesWhatItRestsOnAndAnEnemysNextTurn) {
    g.prefs.SetInt(GestureHint::kLearnedKey, 1);
    Board({"..........", "..........", "..........", "........K.", "..........", "..........", "..K.......",
           "..P...m...", "....o.....", ".........."});
    RestOn({2, 3});
    EXPECT_EQ(Line(), "GUARD WITH A KNIFE\nnext turn it attacks you");
    Touch(TestGame::W({2, 3}), TouchPhase::Ended);
    EXPECT_EQ(Line(), "GUARD WITH A KNIFE\nnext turn it attacks you") << "it stays a moment after the finger lifts";
    g.Step(200);
    EXPECT_EQ(Line(), "");
    // A finger that slides aims; it reads nothing.
    Aim({8, 6}, {8, 3});
    g.Step(40);
    EXPECT_EQ(Line(), "");
    Touch(TestGame::W({8, 3}), TouchPhase::Cancelled);

    for (auto [cell, text] : {std::pair{Cell{6, 2}, "MINE\nblows up whoever steps on it"},
                              std::pair{Cell{4, 1}, "OIL\nstep on it and you slide on along the row or column"}}) {
        RestOn(cell);
        EXPECT_EQ(Line(), text);
        Touch(TestGame::W(cell), TouchPhase::Cancelled);
        g.Step(200);
    }
    RestOn({8, 6});
    EXPECT_EQ(Line().rfind("GUARD WITH A KNIFE\nnext turn it steps ", 0), 0u) << Line();
}

// A turn that acts on another cell than the prisoner's tells it as the turn will go: the mine
// layer sends its mine to a free neighbour chance picks, so no one cell is told as certain.
TEST_F(Teaching, ACellActedOnIsToldAsTheTurnWillGo) {
    g.prefs.SetInt(GestureHint::kLearnedKey, 1);
    Board({"..........", "..........", "..........", ".....M....", "..........", "..........", "..........",
           "P.........", "..........", ".........."});
    RestOn({5, 6});
    EXPECT_EQ(Line(), "MINE LAYER\nnext turn it acts on any cell beside it, as chance decides");
}

// In a corner beside a guard the mine layer has one free cell, named from the layer: the board has
// no numbers along its edges.
TEST_F(Teaching, ACellActedOnForCertainIsNamedFromTheCharacter) {
    g.prefs.SetInt(GestureHint::kLearnedKey, 1);
    Board({"MK........", "..........", "..........", "..........", "..........", "..........", "..........",
           "P.........", "..........", ".........."});
    RestOn({0, 9});
    EXPECT_EQ(Line(), "MINE LAYER\nnext turn it acts on the cell 1 down of it");
}

// A next turn in the player's words: a guard moves one cell, so a draw is told as the ways it may
// step, however many ways the forecast went (an earlier walk tried at each of its cells repeats
// them), and what is certain is told without chance.
TEST(NextTurnWords, AGuardsDrawIsToldAsTheWaysItMayStep) {
    const Cell own{5, 5}, me{2, 8};
    auto walk = [](Cell c) { return TurnOutcome{{}, c}; };
    const TurnOutcome stay{}, stab{{me}, std::nullopt}, mine{{{5, 4}}, std::nullopt};
    struct Case {
        std::vector<TurnOutcome> outcomes;
        const char* told;
    } cases[] = {
        {{walk({4, 5}), walk({5, 6}), walk({4, 5}), walk({5, 6}), walk({4, 5}), walk({5, 6}), walk({4, 5}),
          walk({5, 6}), walk({4, 5}), walk({5, 6})},
         "steps left or up, as chance decides"},
        {{walk({6, 5})}, "steps right"},
        {{walk({4, 5}), walk({5, 6}), walk({6, 5}), walk({5, 4})}, "steps one cell, any way, as chance decides"},
        {{walk({4, 5}), stay}, "steps left or stays where it is, as chance decides"},
        {{stab, stab}, "attacks you"},
        {{stab, walk({5, 4})}, "attacks you or steps down, as chance decides"},
        {{mine}, "acts on the cell 1 down of it"},
        {{stay}, "stays where it is"},
    };
    for (const Case& c : cases) EXPECT_EQ(InfoLine::NextTurn(c.outcomes, me, own, nullptr), c.told);
}

TEST_F(Teaching, TheSelectedCardTellsWhatItDoesItsReachAndItsCost) {
    g.prefs.SetInt(GestureHint::kLearnedKey, 1);
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "..P.......", "..........", ".........."});
    g.Step();
    EXPECT_EQ(Line(), "") << "walking: nothing to tell";
    GiveCard(CardSubject::rifle, 5, 2);
    g.Step();
    EXPECT_EQ(Line(), "RIFLE: shoot the first enemy in line, far\nReach 5 (top left), costs 2 stamina (bottom right)");
}

// The first walk is shown by a finger until the player has walked once (kept in the preferences);
// a tap on the board that did not slide shows it again for a while.
TEST_F(Teaching, TheGestureIsShownUntilLearnedAndAgainAfterATapThatDidNotSlide) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "..P.......", "..........", ".........."});
    g.Step();
    EXPECT_TRUE(GestureHint::instance()->shown());
    EXPECT_EQ(Line(), GestureHint::kText);
    g.Step(10);
    EXPECT_TRUE(FingerShown());
    GameObject* finger = GestureHint::instance()->finger.get();
    const Vec3 before = finger->position();
    g.Step(30);
    EXPECT_FALSE(finger->position() == before) << "the finger slides";

    Aim({2, 2}, {3, 2});
    Release({3, 2});
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    EXPECT_TRUE(GestureHint::instance()->learned());
    EXPECT_EQ(g.prefs.GetInt(GestureHint::kLearnedKey), 1);
    g.Step();
    EXPECT_FALSE(GestureHint::instance()->shown());
    EXPECT_FALSE(FingerShown());

    Tap(TestGame::W({5, 5}));
    g.Step();
    EXPECT_TRUE(GestureHint::instance()->shown()) << "a tap that did not slide is answered with the gesture";
    g.StepSeconds(GestureHint::kShortHint + 0.2);
    EXPECT_FALSE(GestureHint::instance()->shown());
}

// The tutorial's question lies over the board: a tap on its NO, or on its YES (which goes on to
// level 1), answers it and is no tap on the board, so it brings no gesture hint back; nor does
// Esc, which answers NO for the keys.
TEST(TeachingQuestion, AnAnswerToTheTutorialsQuestionIsNoTapOnTheBoard) {
    for (const char* answer : {"no", "yes", "esc"}) {
        SCOPED_TRACE(answer);
        TestGame g(7, false);
        g.prefs.SetInt(GestureHint::kLearnedKey, 1);
        g.TapButton(*g.world->FindByName("StartButtonL")->GetComponent<Button>());
        g.Step(240);
        ASSERT_TRUE(g.PlayerMayAim());
        ASSERT_FALSE(GestureHint::instance()->shown());
        g.TapButton(*g.world->FindByName("SkipTutorialButton")->GetComponent<Button>());
        g.Step();
        ASSERT_EQ(GameQueries::Screen(*g.world), "question");
        const Button& yes = *g.world->FindByName("ConfirmYesButton")->GetComponent<Button>();
        ASSERT_TRUE(OnBoard(CellOf(g.world->camera.ScreenToWorldPoint({yes.rect.cx(), yes.rect.cy()}))))
            << "the question's buttons lie over the board";
        if (std::string(answer) == "esc") {
            KeyTouches keys(*g.world);
            ASSERT_TRUE(keys.Press("esc"));
            do {
                keys.Fill(g.world->input);
                g.world->Step(1.0f / 60.0f);
                g.world->input.Clear();
            } while (keys.pending());
        } else {
            g.TapButton(*g.world->FindByName(std::string(answer) == "yes" ? "ConfirmYesButton" : "CloseConfirmButton")
                             ->GetComponent<Button>());
        }
        ASSERT_NE(GameQueries::Screen(*g.world), "question");
        ASSERT_TRUE(g.UntilPlayerTurn());
        g.Step(5);
        EXPECT_FALSE(GestureHint::instance()->shown()) << GameQueries::Screen(*g.world);
    }
}

// A card aimed at a cell short of its reach marks, faintly, the cells it could still reach that
// way: up to its reach, the first character (which it may strike) or one short of a wall.
TEST_F(Teaching, AnAimMarksTheRestOfTheCardsReach) {
    g.prefs.SetInt(GestureHint::kLearnedKey, 1);
    Board({"..........", "..........", "..........", "..........", "..........", "..K.......", "..........",
           "..P....W..", "..........", ".........."});
    auto* reach = g.world->FindByName("AimReach")->GetComponent<AimReach>();
    GiveCard(CardSubject::gun, 3);
    g.Step(2);
    struct Case {
        Cell to;
        std::vector<Cell> marked;
    } cases[] = {
        {{3, 2}, {{4, 2}, {5, 2}}},  // right: the reach of 3
        {{2, 3}, {{2, 4}}},          // up: the guard on (2, 4) is the last cell
        {{2, 2}, {}},                // no direction yet
    };
    for (const Case& c : cases) {
        Aim({2, 2}, c.to);
        EXPECT_EQ(reach->marked(), c.marked) << c.to.ToString();
        Touch(TestGame::W(c.to), TouchPhase::Cancelled);
        g.Step();
        EXPECT_TRUE(reach->marked().empty()) << "gone with the finger";
    }
    GiveCard(CardSubject::rifle, 9);
    g.Step(2);
    Aim({2, 2}, {3, 2});
    EXPECT_EQ(reach->marked(), (std::vector<Cell>{{4, 2}, {5, 2}, {6, 2}})) << "one short of the wall";
    Touch(TestGame::W({3, 2}), TouchPhase::Cancelled);
    // Walking marks nothing more than the walk.
    g.hand()->ACTIONCARD.Reset();
    g.Step(2);
    Aim({2, 2}, {3, 2});
    EXPECT_TRUE(reach->marked().empty());
}

}  // namespace
