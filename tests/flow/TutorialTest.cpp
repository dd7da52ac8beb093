// The first-start tutorial played through the real input, from the start button to "TutorialDone".
#include <gtest/gtest.h>

#include "FlowHelpers.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "player/PlayerController.h"
#include "board/BoardManager.h"
#include "scenes/GameQueries.h"
#include "scenes/KeyTouches.h"
#include "scenes/MainScene.h"
#include "ui/ConfirmPanel.h"
#include "ui/TutorialManager.h"

using namespace zarvik;

namespace {
class Tutorial : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g.gm()->SHOWTUTORIAL);
        g.TapButton(ButtonNamed(g, "start"));
        tut = MainSceneRefs().tutorialOverlay->GetComponent<TutorialManager>();
        ASSERT_NE(tut, nullptr);
        ASSERT_TRUE(tut->gameObject().activeInHierarchy());
        ASSERT_EQ(g.gm()->level, 0);
    }
    std::string Banner() const { return tut->bannerText->text; }
    Cell PrisonerCell() const { return CellOf(g.player()->position()); }
    // One walk through the real gesture, played to its end.
    void Walk(Cell from, Cell to) {
        ASSERT_TRUE(g.UntilPlayerTurn(600)) << g.Map();
        ASSERT_EQ(PrisonerCell(), from) << g.Map();
        g.Swipe(from, to);
        ASSERT_TRUE(g.UntilPlayerTurn(600)) << g.Map();
    }
    size_t CardsAround() const { return g.world->FindAllWithTag(Tags::Card).size(); }
    bool HandCardResting(int slot) const {
        CardController* c = g.hand()->cards[static_cast<size_t>(slot)].get();
        return c && !c->moveCardInPosition && !c->revealing();
    }
    int Advances() const {
        return tut->gameObject().GetComponent<Animator>()->triggerCount("NextTutorial");
    }
    bool SkipShown() const { return GameQueries::Tappable(&ButtonNamed(g, "skip-tutorial")); }

    TestGame g{1, /*tutorialDone=*/false};
    TutorialManager* tut = nullptr;
};
}  // namespace

TEST_F(Tutorial, PlayedThroughFromTheFirstStartToTutorialDone) {
    // The first banner at once, though its step begins three seconds in.
    g.Step();
    EXPECT_EQ(Banner(), "TAP - SLIDE - RELEASE to move Mr. Smith");
    g.StepSeconds(2.9);
    EXPECT_FALSE(tut->started());
    EXPECT_FALSE(ButtonNamed(g, "tips").interactable);
    EXPECT_FALSE(ButtonNamed(g, "pause").interactable);
    g.StepSeconds(0.2);
    ASSERT_TRUE(tut->started());
    EXPECT_EQ(tut->tutIndex(), 0);
    EXPECT_EQ(Banner(), "TAP - SLIDE - RELEASE to move Mr. Smith");
    EXPECT_EQ(Advances(), 1);

    // Step 0: any first move.
    Walk({2, 4}, {2, 3});
    EXPECT_EQ(tut->tutIndex(), 1);
    EXPECT_EQ(Banner(), "Try to move Mr. Smith here");
    EXPECT_TRUE(SkipShown()) << "SKIP goes with every banner";
    ASSERT_NE(g.At({2, 2}, LayerSets::card), nullptr) << "the first card lies at (2,2)\n"
                                                      << g.Map();

    // Step 1: walking through the card's cell is not arriving there.
    Walk({2, 3}, {2, 1});
    EXPECT_EQ(tut->tutIndex(), 1);
    EXPECT_NE(g.At({2, 2}, LayerSets::card), nullptr);
    Walk({2, 1}, {2, 2});
    EXPECT_EQ(tut->tutIndex(), 2);
    EXPECT_NE(Banner(), "You got a Weapon Card, TAP to SELECT")
        << "the banner changes a second later";
    g.StepSeconds(1.1);
    EXPECT_EQ(Banner(), "You got a Weapon Card, TAP to SELECT");
    ASSERT_TRUE(g.StepUntil([&] { return HandCardResting(0); }, 600))
        << "the card is taken into the hand";

    // Step 2: select it; step 3: deselect it.
    ASSERT_TRUE(g.UntilPlayerTurn(600));
    g.TapSlot(0);
    ASSERT_TRUE(g.StepUntil([&] { return tut->tutIndex() == 3; }, 300));
    EXPECT_EQ(Banner(),
              "TAP here to DESELECT the card\n and return to WALK action\n or slide on board to "
              "USE the SELECTED weapon");
    ASSERT_TRUE(g.StepUntil(
        [&] { return g.hand()->ACTIONCARD && !g.hand()->ACTIONCARD->moveCardInPosition; }, 300));
    g.Step(5);  // the hand takes taps again once nothing flies
    g.TapSlot(5);
    ASSERT_TRUE(g.StepUntil([&] { return tut->tutIndex() == 4; }, 300));
    EXPECT_EQ(Banner(), "TAP here on TIPS to know more about cards");
    g.Step();
    EXPECT_TRUE(SkipShown());
    EXPECT_TRUE(ButtonNamed(g, "tips").interactable);
    EXPECT_FALSE(ButtonNamed(g, "pause").interactable)
        << "the menu stays shut all through the tutorial";

    // Step 4: the tips button brings eleven cards and the bat, and opens the tips.
    size_t before = CardsAround();
    g.TapButton(ButtonNamed(g, "tips"));
    EXPECT_EQ(tut->tutIndex(), 5);
    EXPECT_EQ(Banner(), "Try to Knock down the BATENEMY");
    g.Step();
    EXPECT_FALSE(tut->bannerPanel->activeSelf()) << "the banner keeps off the open tips board";
    EXPECT_FALSE(SkipShown()) << "and its SKIP with it";
    EXPECT_EQ(CardsAround(), before + 11);
    GameObject* bat = g.world->FindWithTag(Tags::Enemy);
    ASSERT_NE(bat, nullptr);
    EXPECT_TRUE(g.gm()->GAMEPAUSED);
    g.Step(40);
    g.TapButton(ButtonNamed(g, "tips"));  // again: only the tips open, nothing more is spawned
    EXPECT_EQ(CardsAround(), before + 11);
    g.TapButton(ButtonNamed(g, "close-tips"));
    EXPECT_FALSE(g.gm()->GAMEPAUSED);
    g.Step(40);
    EXPECT_TRUE(tut->bannerPanel->activeSelf());
    EXPECT_TRUE(SkipShown());

    // Step 5: with every card spent, eleven more come at once.
    for (GameObject* c : g.world->FindAllWithTag(Tags::Card)) g.world->Destroy(c->handle());
    g.Step(2);
    EXPECT_EQ(CardsAround(), 11u);
    g.world->Destroy(bat->handle());  // knocked down
    g.Step(2);
    EXPECT_EQ(tut->tutIndex(), 6);
    EXPECT_FALSE(g.gm()->SHOWTUTORIAL);
    EXPECT_EQ(Banner(),
              "Mr. Smith will lose if he dies, if enemies catch him\n if stamina goes down to 0\n "
              "now go EXIT to play");
    EXPECT_FALSE(g.prefs.HasKey("TutorialDone"));
    EXPECT_EQ(Advances(), 7) << "one animation step per step change";

    // Step 6: the cell in front of the exit ends it.
    Walk({2, 2}, {2, 8});
    EXPECT_FALSE(g.prefs.HasKey("TutorialDone"));
    ASSERT_TRUE(g.UntilPlayerTurn(600));
    g.Swipe({2, 8}, {4, 8});
    ASSERT_TRUE(g.StepUntil([&] { return g.prefs.HasKey("TutorialDone"); }, 600)) << g.Map();
    EXPECT_EQ(g.prefs.GetInt("TutorialDone"), 1);
    EXPECT_EQ(PrisonerCell(), (Cell{4, 8}));
    g.Step();
    EXPECT_FALSE(MainSceneRefs().tutorialOverlay) << "the overlay is gone";
    EXPECT_TRUE(ButtonNamed(g, "pause").interactable) << "the stats bar runs its buttons again";
}

TEST_F(Tutorial, AWalkBeforeTheFirstStepBeginsCountsWhenItDoes) {
    // The banner asks for a walk at once; a newcomer who walks at once is not asked again.
    Walk({2, 4}, {2, 3});
    ASSERT_FALSE(tut->started()) << "the walk came after the step began";
    ASSERT_TRUE(g.StepUntil([&] { return tut->started(); }, 300));
    g.Step();
    EXPECT_EQ(tut->tutIndex(), 1);
    EXPECT_EQ(Banner(), "Try to move Mr. Smith here");
}

// SKIP asks once; NO plays on, YES goes on as a finished tutorial does: done, and on through the
// exit to level 1.
TEST_F(Tutorial, SkipAsksOnceThenPlaysAsAFinishedTutorial) {
    g.Step();
    ASSERT_TRUE(GameQueries::Tappable(&ButtonNamed(g, "skip-tutorial")));
    g.TapButton(ButtonNamed(g, "skip-tutorial"));
    ASSERT_TRUE(ConfirmPanel::instance()->isOpen());
    EXPECT_EQ(ConfirmPanel::instance()->asked(), TutorialManager::kSkipQuestion);
    g.TapButton(ButtonNamed(g, "no"));
    g.StepSeconds(3.2);
    EXPECT_TRUE(tut->started()) << "NO: the tutorial goes on";
    EXPECT_EQ(g.gm()->level, 0);

    g.TapButton(ButtonNamed(g, "skip-tutorial"));
    g.TapButton(ButtonNamed(g, "yes"));
    ASSERT_TRUE(g.UntilPlayerTurn(600)) << g.Map();
    EXPECT_EQ(g.prefs.GetInt("TutorialDone"), 1);
    EXPECT_FALSE(g.gm()->SHOWTUTORIAL);
    EXPECT_EQ(g.gm()->level, 1);
    EXPECT_FALSE(MainSceneRefs().tutorialOverlay) << "the overlay is gone";
    EXPECT_FALSE(g.world->FindAllWithTag(Tags::Enemy).empty()) << "a real first level";
}

// SKIP at a later step, at any moment of the cycle: here while the bat takes its turn, which the
// new level's build cuts short as the exit's does. Level 1 then plays as ever.
TEST_F(Tutorial, SkipAtALaterStepEvenInTheBatsTurnGoesOnToLevelOne) {
    g.StepSeconds(3.1);
    Walk({2, 4}, {2, 3});
    ASSERT_TRUE(SkipShown());
    if (BoardManager* bm = g.board()) bm->SpawnBatEnemyForTutorial();
    GameObject* bat = g.world->FindWithTag(Tags::Enemy);
    ASSERT_NE(bat, nullptr);
    Walk({2, 3}, {2, 1});
    g.Swipe({2, 1}, {2, 3});
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->ACTIVECHARACTER.get() == bat; }, 600)) << g.Map();
    tut->SkipNow();
    ASSERT_TRUE(g.UntilPlayerTurn(600)) << g.Map();
    EXPECT_EQ(g.gm()->level, 1);
    EXPECT_EQ(g.prefs.GetInt("TutorialDone"), 1);
    EXPECT_FALSE(g.world->FindAllWithTag(Tags::Enemy).empty()) << "the first level's guards";
    g.Swipe(PrisonerCell(), PrisonerCell() + Cell{0, 1});
    EXPECT_TRUE(g.UntilPlayerTurn(600)) << "the turns go round on the new level\n" << g.Map();
}

// Esc, which pauses a game, offers to leave the tutorial, which has no pause.
TEST_F(Tutorial, EscOffersToLeaveTheTutorial) {
    g.StepSeconds(3.1);
    KeyTouches keys(*g.world);
    g.driver->source = [&](Input& in) { keys.Fill(in); };
    keys.Press("esc");
    g.Step(3);
    ASSERT_TRUE(ConfirmPanel::instance()->isOpen());
    EXPECT_EQ(ConfirmPanel::instance()->asked(), TutorialManager::kSkipQuestion);
    keys.Press("esc");
    g.Step(3);
    EXPECT_FALSE(ConfirmPanel::instance()->isOpen()) << "Esc again is NO";
    EXPECT_TRUE(tut->gameObject().activeInHierarchy());
    g.driver->source = nullptr;
}

TEST_F(Tutorial, ThePrisonerCannotRunDownWhileItRuns) {
    g.StepSeconds(3.1);
    ASSERT_TRUE(tut->started());
    struct Case {
        int stamina, lifes, staminaAfter, lifesAfter;
    } cases[] = {{91, 3, 91, 3}, {90, 2, 100, 3}, {0, 0, 100, 3}, {50, 1, 100, 3}};
    for (const Case& c : cases) {
        State().prisoner.stamina = c.stamina;
        State().prisoner.lifes = c.lifes;
        g.Step();
        EXPECT_EQ(State().prisoner.stamina, c.staminaAfter) << "stamina " << c.stamina;
        EXPECT_EQ(State().prisoner.lifes, c.lifesAfter) << "lives " << c.lifes;
    }
}
