// Game over: the closed-in and stamina checks, death, the panel two seconds later, and what the
// panel's buttons lead to.
#include <optional>

#include <gtest/gtest.h>

#include "FlowHelpers.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "platform/Animator.h"
#include "player/PlayerController.h"
#include "savefile/SavedGameboard.h"
#include "platform/TextLabel.h"
#include "scenes/MainScene.h"
#include "ui/StatsBarController.h"

using namespace zarvik;

namespace {
constexpr CardSubject kNoCard = CardSubject::nothing;

// The shared ground of the game-over tests: Play lays out a board and starts the watcher, frames
// are stepped, and the outcome is read from GameOverManager as a pending invoke, an ending with
// its subtitle, or a count of panel slides.
class GameOver : public ::testing::Test {
  protected:
    GameOverManager& go() {
        return *MainSceneRefs().gameOverManager->GetComponent<GameOverManager>();
    }

    // A running game on the board, with one card in the hand, and the watcher on.
    void Play(const std::vector<std::string>& rows, CardSubject card = kNoCard) {
        // Marks a saved game as present, so that a test can see the key go when the panel appears.
        g.prefs.SetInt("SavedGame", 1);
        g.LoadBoard(rows);
        if (card != kNoCard) {
            SavedGameboard record;
            // The kind saved with the card follows the order of the enum: entries up to bomb get
            // 0, later ones 1. Moving an entry across bomb changes how its card is loaded here.
            bool weapon = static_cast<int>(card) <= static_cast<int>(CardSubject::bomb);
            record.cards[0] = SavedCard{2, 1, weapon ? 0 : 1, static_cast<int32_t>(card)};
            g.hand()->LoadCards(record);
        }
        // Comes last, once the card is in the hand: the closed corner with an empty hand is a
        // surrender, so a check made any earlier could end the run that a shovel should keep
        // going.
        g.gm()->EnableGameOverManager();
    }
    // Both halves are needed. A death clears GAMESTART too, but leaves DieGameOver pending
    // instead.
    bool Surrendered() { return !g.gm()->GAMESTART && go().IsInvoking("PrisonerGameOver"); }
    int PlayerTrigger(const char* name) {
        GameObject* p = g.player();
        // With no player on the board the answer is -1, which keeps that case apart from a trigger
        // that has not fired, 0.
        return p ? p->GetComponent<PlayerController>()->animator->triggerCount(name) : -1;
    }
    // Surrender or death shows the panel two seconds later; steps until it has slid in.
    void UntilPanelShown() {
        // Two seconds for the ending's animation and 0.6 more for the slide. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        g.StepSeconds(2.6);
        ASSERT_FALSE(go().ending().empty());
    }
    // The same trigger moves the panel in and out, so the count is 1 while it is shown and 2 after
    // a button has sent it away.
    int PanelSlides() { return go().panelAnimator->triggerCount("GameOverTrigger"); }

    TestGame g;
};

struct ClosedInCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    // The test also compares it to pick out the layout with an open side.
    const char* name;
    std::vector<std::string> rows;  // the bottom rows of the board
    CardSubject card;
    bool surrenders;
};

// GameOver is already a gtest Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class ClosedIn : public GameOver, public ::testing::WithParamInterface<ClosedInCase> {};
}  // namespace

TEST_P(ClosedIn, SurrendersOnlyWithoutACardThatGetsHimOut) {
    const ClosedInCase& c = GetParam();
    Play(Board(c.rows), c.card);
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->ACTIVECHARACTER.get() == g.player(); }, 10))
        << g.Map();
    // Time for the check to run, and to run again: the trigger count of 1 further down shows that
    // he surrenders once and not on every frame.
    g.Step(30);
    EXPECT_EQ(Surrendered(), c.surrenders) << g.Map();
    if (!c.surrenders) {
        // Guards against passing for the wrong reason: he would also play on if a wall had been
        // pruned or the enemy had walked off. The board's edge answers as a wall, so in the corner
        // layout left and down are edge, up is W and right is T, which makes 4.
        int around = 0;
        Cell at = CellOf(g.player()->position());
        for (Cell d : {kLeft, kUp, kRight, kDown})
            if (g.At(at + d, LayerSets::wall) || g.At(at + d, LayerSets::enemy) ||
                g.At(at + d, LayerSets::allied))
                ++around;
        EXPECT_EQ(around, c.name == std::string("ThreeWallsAndAWayOut") ? 3 : 4)
            << "the layout still stands\n"
            << g.Map();
    }
    EXPECT_EQ(g.gm()->GAMESTART, !c.surrenders);
    if (c.surrenders) {
        EXPECT_EQ(PlayerTrigger("Surrend"), 1);
    }
}

// Walls that touch at a corner are pruned in the first frame, so every closed-in layout here
// stands still: the board's edge, straight runs of walls, and the exit monitor, which is never
// pruned.
const std::vector<std::string> kCorner = {"W.........", "PT........"};
// The three empty rows at the bottom lift him to cell (0, 4), so only his left side is the board's
// edge. The walls are at (0, 5) and (0, 3), and T is at (1, 4).
const std::vector<std::string> kEdge = {"W.........", "PT........", "W.........",
                                        "..........", "..........", ".........."};
// He stands at (4, 0) with walls on both sides, the edge below him and the enemy at (4, 1) above.
const std::vector<std::string> kEdgeAndEnemy = {"....K.....", "...WPW...."};
const std::vector<std::string> kAllies = {".A........", "APA.......", ".A........"};

// What counts as a way out depends on the neighbours as well as the card. The gun is no help among
// walls alone but is enough once an enemy stands beside him, and the knife works the same way with
// allies. Shovel and shoes get him out of the walls, while a shield beside an enemy does not save
// him.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedIn,
    ::testing::Values(
        ClosedInCase{"FourWallsAndAWeapon", kCorner, CardSubject::gun, true},
        ClosedInCase{"FourWallsAndAShovel", kCorner, CardSubject::shovel, false},
        ClosedInCase{"FourWallsAndShoes", kCorner, CardSubject::shoes, false},
        ClosedInCase{"FourWallsAndNoCard", kCorner, kNoCard, true},
        ClosedInCase{"EdgeWallsAndAKnife", kEdge, CardSubject::knife, true},
        ClosedInCase{"EdgeWallsAndAShovel", kEdge, CardSubject::shovel, false},
        ClosedInCase{"ThreeWallsAnEnemyAndAWeapon", kEdgeAndEnemy, CardSubject::gun, false},
        ClosedInCase{"ThreeWallsAnEnemyAndShoes", kEdgeAndEnemy, CardSubject::shoes, false},
        ClosedInCase{"ThreeWallsAnEnemyAndAShield", kEdgeAndEnemy, CardSubject::shield, true},
        ClosedInCase{"AlliesOnlyAndNoCard", kAllies, kNoCard, true},
        ClosedInCase{"AlliesOnlyAndAKnife", kAllies, CardSubject::knife, false},
        ClosedInCase{"ThreeWallsAndAWayOut", {"...WPW...."}, kNoCard, false}),
    [](const ::testing::TestParamInfo<ClosedInCase>& p) { return std::string(p.param.name); });

// Selecting the card takes it out of its slot and makes it ACTIONCARD. The corner has no other way
// out, so a check that looked only at the slots would end the game here.
TEST_F(GameOver, ASelectedShovelStillCountsAsAWayOut) {
    Play(Board(kCorner), CardSubject::shovel);
    ASSERT_TRUE(g.UntilPlayerTurn(20));
    g.Step(60);  // the card's reveal
    g.TapSlot(0);
    g.Step(90);  // the card's flight to the selected slot
    ASSERT_NE(g.hand()->ACTIONCARD.get(), nullptr);
    EXPECT_TRUE(g.gm()->GAMESTART);
}

// He stays on his cell while an enemy walks up to close the last side: his next turn sees it.
TEST_F(GameOver, AnEnemyClosingTheLastSideWhileHeStaysIsSeenAtHisNextTurn) {
    // The enemy starts at (4, 2), one cell short of closing the open side at (4, 1).
    Play(Board({"....K.....", "..........", "...WPW...."}), CardSubject::knife);
    ASSERT_TRUE(g.UntilPlayerTurn(20));
    g.Step(60);  // the card's reveal
    g.TapSlot(0);
    g.Step(90);  // the card's flight to the selected slot
    ASSERT_NE(g.hand()->ACTIONCARD.get(), nullptr);
    g.Swipe({4, 0}, {4, 1});  // his only card stabs the empty cell above him
    // The stab uses up his turn without moving him. The enemy then gets its turn, and the steps
    // below wait for his next one before looking for the surrender.
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->ACTIVECHARACTER.get() != g.player(); }, 300));
    EXPECT_TRUE(g.gm()->GAMESTART) << "a way out was open\n" << g.Map();
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->ACTIVECHARACTER.get() == g.player(); }, 300)) << g.Map();
    ASSERT_NE(g.At({4, 1}, LayerSets::enemy), nullptr) << g.Map();
    ASSERT_EQ(CellOf(g.player()->position()), (Cell{4, 0}));
    // The spent knife counts until its removal has played (a second).
    EXPECT_TRUE(g.StepUntil([&] { return Surrendered(); }, 90)) << g.Map();
}

TEST_F(GameOver, ThePanelShowsThePrisonerEndingForgetsTheSaveAndClearsTheBoard) {
    // The corner is closed by W above and T to the right. The other pieces are there to give the
    // clearing of the board more to remove.
    Play(Board({"..K.......", "W.o.......", "PT.w......"}));
    ASSERT_TRUE(g.StepUntil([&] { return !g.gm()->GAMESTART; }, 10));
    EXPECT_EQ(go().ending(), "");
    // The two looks, at about 1.9 and 2.1 seconds, stand on either side of the two-second delay.
    // The saved game has to outlast the first and be gone by the second.
    g.StepSeconds(1.9);
    EXPECT_EQ(go().ending(), "") << "the surrender animation plays for two seconds first";
    EXPECT_TRUE(g.prefs.HasKey("SavedGame"));
    g.StepSeconds(0.2);
    EXPECT_EQ(go().ending(), "prisoner");
    EXPECT_EQ(go().subtitle(), "govern");
    EXPECT_EQ(go().vignette->sprite, "gameover_prisoner");
    EXPECT_EQ(go().title->sprite, "title_prisoner");
    EXPECT_EQ(go().subTitle->sprite, "subtitle_govern");
    EXPECT_TRUE(go().gameoverCanvas->activeInHierarchy());
    EXPECT_EQ(go().levelText->text, "1");
    EXPECT_FALSE(g.prefs.HasKey("SavedGame"));
    EXPECT_EQ(PanelSlides(), 1);
    // A destroyed object still answers to its tag until its frame ends, so these lookups hold only
    // once the frame that cleared the board is over.
    for (const char* tag : {Tags::Card, Tags::Enemy, Tags::Wall, Tags::Player, Tags::OilStain})
        EXPECT_EQ(g.world->FindWithTag(tag), nullptr) << tag << " left on\n" << g.Map();
    EXPECT_TRUE(g.world->FindAllWithTag(Tags::Wall).empty());
    g.Step(40);
    EXPECT_TRUE(go().retryButton->interactable) << "the buttons work once the panel rests";
}

TEST_F(GameOver, StaminaRunningOutMidWalkEndsTheGameInThatFrame) {
    Play(Board({"P........."}));
    State().prisoner.stamina = 2;
    ASSERT_TRUE(g.UntilPlayerTurn(20));
    // He is sent five cells but has stamina for two: 2 falls to 1 at (1, 0) and to 0 at (2, 0),
    // where the walk must break off.
    g.Swipe({0, 0}, {5, 0});
    ASSERT_TRUE(g.StepUntil([&] { return State().prisoner.stamina <= 0; }, 300));
    g.Step();
    EXPECT_FALSE(g.gm()->GAMESTART);
    EXPECT_EQ(CellOf(g.player()->position()), (Cell{2, 0}));
    UntilPanelShown();
    EXPECT_EQ(go().ending(), "prisoner");
    EXPECT_EQ(go().subtitle(), "stamina");
    EXPECT_EQ(go().subTitle->sprite, "subtitle_stamina");
}

TEST_F(GameOver, LivesGoneDuringAnEnemyTurnAreNoticedAtThePrisonersNextTurn) {
    Play(Board({".........K", "..........", "..........", "P........."}));
    ASSERT_TRUE(g.UntilPlayerTurn(20));
    g.Swipe({0, 0}, {1, 0});
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->ACTIVECHARACTER.get() != g.player(); }, 300));
    State().prisoner.lifes = 0;  // as a hit in the others' turns leaves him
    GameObject* activeAtTheEnd = nullptr;
    // The active character is noted after every step, so the value left when the loop stops
    // belongs to the frame in which the game ended.
    for (int i = 0; i < 600 && g.gm()->GAMESTART; ++i) {
        g.Step();
        activeAtTheEnd = g.gm()->ACTIVECHARACTER.get();
    }
    ASSERT_FALSE(g.gm()->GAMESTART);
    EXPECT_EQ(activeAtTheEnd, g.player()) << "noticed in his own turn, not before";
    EXPECT_EQ(PlayerTrigger("Die"), 1);
    EXPECT_TRUE(go().IsInvoking("DieGameOver"));
    UntilPanelShown();
    EXPECT_EQ(go().ending(), "died");
    EXPECT_EQ(go().subtitle(), "govern");
    EXPECT_EQ(go().vignette->sprite, "gameover_died");
    EXPECT_EQ(go().title->sprite, "title_died");
}

TEST_F(GameOver, APrisonerWhoGivesUpIsNotAlsoKilled) {
    Play(Board(kCorner));
    // Makes both endings due at once, closed in without a card and out of lives. The surrender has
    // to win, and the extra step below gives the death check a frame in which it must stay quiet.
    State().prisoner.lifes = 0;
    ASSERT_TRUE(g.StepUntil([&] { return !g.gm()->GAMESTART; }, 10));
    g.Step();
    EXPECT_TRUE(go().IsInvoking("PrisonerGameOver"));
    EXPECT_FALSE(go().IsInvoking("DieGameOver"));
    EXPECT_EQ(PlayerTrigger("Die"), 0);
    UntilPanelShown();
    EXPECT_EQ(go().ending(), "prisoner");
    EXPECT_EQ(PanelSlides(), 1);
}

TEST_F(GameOver, RetryStartsANewGameAtLevelOne) {
    Play(Board(kCorner), CardSubject::gun);
    // Level 4 and the invisible turns are leftovers of the old run, which the retry has to put
    // back to 1 and 0.
    g.gm()->level = 4;
    State().prisoner.invisible = 3;  // a hide card used on his last turn
    UntilPanelShown();
    // The buttons react only once the panel rests, so the tap has to wait for the slide to finish.
    g.Step(40);
    g.TapButton(ButtonNamed(g, "retry"));
    EXPECT_TRUE(g.gm()->GAMESTART);
    EXPECT_EQ(g.gm()->level, 1);
    EXPECT_EQ(go().ending(), "");
    EXPECT_EQ(PanelSlides(), 2);
    EXPECT_NE(g.player(), nullptr);
    EXPECT_EQ(State().prisoner.invisible, 0) << "the new game's enemies see him";
    EXPECT_FALSE(go().gameoverCanvas->activeSelf()) << "the old run's panel is gone at once, not over the new game";
    g.Step(40);
    EXPECT_FALSE(go().gameoverCanvas->activeSelf()) << "the panel has slid out";
    EXPECT_FALSE(go().retryButton->interactable);
}

TEST_F(GameOver, MainMenuBringsTheMenuBackWithNoFinishedRunOnTheStatsBar) {
    Play(Board(kCorner));
    g.gm()->level = 4;
    State().prisoner.stamina = 12;
    UntilPanelShown();
    // FindByName also finds inactive objects, so a label can be read whether or not its part of
    // the interface is showing.
    auto text = [&](const char* name) { return g.world->FindByName(name)->GetComponent<TextLabel>()->text; };
    EXPECT_EQ(text("LevelText"), "4") << "over the game-over panel the run's own values";
    g.Step(40);
    // The menu may have moved before this point, so the test compares with the count before the
    // tap and not with a fixed number.
    int moves = g.gm()->menuAnimator->triggerCount("MoveMenu");
    g.TapButton(ButtonNamed(g, "main-menu"));
    EXPECT_EQ(g.gm()->menuAnimator->triggerCount("MoveMenu"), moves + 1);
    EXPECT_EQ(PanelSlides(), 2);
    EXPECT_FALSE(g.gm()->GAMESTART);
    EXPECT_EQ(go().ending(), "");
    EXPECT_FALSE(go().gameoverCanvas->activeSelf());
    g.Step(40);
    EXPECT_FALSE(go().gameoverCanvas->activeSelf());
    // No run to continue: the menu's stats bar shows what a new run starts with, as at a first launch.
    EXPECT_EQ(text("LevelText"), "0");
    EXPECT_EQ(text("StaminaText"), "100");
    EXPECT_EQ(text("ScoreText"), "0");
    const StatsBarController& bar = *StatsBarController::instance();
    for (const auto& heart : bar.lifes) EXPECT_EQ(heart->sprite, "heart_on");
}
