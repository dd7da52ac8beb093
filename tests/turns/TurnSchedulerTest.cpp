// The turn scheduler with small stand-in characters built on the real engine.
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "platform/Button.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"

using namespace zarvik;

namespace {
constexpr float kFrame = FrameDriver::kFrameSeconds;

// Ends its turn `framesToEnd` frames after it receives it (0: at once, like a mine with nobody on
// it), or destroys itself while holding the turn.
struct StandIn : TurnTaker {
    int framesToEnd = 0;
    bool destroyOnTurn = false;
    std::vector<std::string>* played = nullptr;
    int left = -1;
    int framesOutOfTurn = 0;  // frames the frame loop called it without its holding the turn

    bool EveryFrame() override {
        if (!holdsTurn()) ++framesOutOfTurn;
        return false;
    }
    void BeginTurn() override {
        left = framesToEnd;
        played->push_back(gameObject().name());
        if (destroyOnTurn) world().Destroy(handle());
    }
    TurnStep StepTurn() override {
        if (destroyOnTurn) return TurnStep::going;  // gone at the frame's end
        return left-- == 0 ? TurnStep::over : TurnStep::going;
    }
};

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override {
        prefs.SetInt("TutorialDone", 1);
        GameObject& o = world.CreateObject("GameManager");
        gm = &o.AddComponent<GameManager>();
    }
    GameObject& Add(const char* name, const char* tag, int framesToEnd = 0, bool destroyOnTurn = false) {
        GameObject& o = world.CreateObject(name);
        o.tag = tag;
        StandIn& s = o.AddComponent<StandIn>();
        s.framesToEnd = framesToEnd;
        s.destroyOnTurn = destroyOnTurn;
        s.played = &played;
        return o;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Steps until `count` turns have been played (or a bound passes).
    void PlayTurns(size_t count) {
        for (int i = 0; i < 5000 && played.size() < count; ++i) Step();
        ASSERT_GE(played.size(), count);
    }

    PrefStore prefs;
    Services services{prefs, 1};
    World world{services};
    GameManager* gm = nullptr;
    std::vector<std::string> played;
};
}  // namespace

TEST_F(Scheduler, ACycleRunsMinesThenThePrisonerThenBombsEnemiesAndAllies) {
    Add("ally", Tags::Allied);
    Add("enemy1", Tags::Enemy, 2);
    Add("bomb", Tags::Bomb);
    Add("prisoner", Tags::Player, 3);
    Add("mine", Tags::Mine);
    Add("enemy2", Tags::Enemy);
    gm->GAMESTART = true;
    PlayTurns(12);
    std::vector<std::string> cycle = {"mine", "prisoner", "bomb", "enemy1", "enemy2", "ally"};
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 6), cycle);
    EXPECT_EQ(std::vector<std::string>(played.begin() + 6, played.begin() + 12), cycle);
    EXPECT_EQ(gm->cyclesStarted, 2u);
}

TEST_F(Scheduler, TheNextCharacterGetsTheTurnOnTheFirstStepAfterEndTurn) {
    Add("mine1", Tags::Mine);
    Add("mine2", Tags::Mine);
    Add("prisoner", Tags::Player, 1000);
    gm->GAMESTART = true;
    // The game controller steps first: it builds the cycle, and mine1 passes in the same frame.
    Step();
    EXPECT_EQ(played, (std::vector<std::string>{"mine1"}));
    EXPECT_FALSE(gm->ACTIVECHARACTER);
    // Each frame's handout gives the next entry the turn, which a mine passes at once.
    Step();
    EXPECT_EQ(played, (std::vector<std::string>{"mine1", "mine2"}));
    Step();
    EXPECT_EQ(played, (std::vector<std::string>{"mine1", "mine2", "prisoner"}));
    ASSERT_TRUE(gm->ACTIVECHARACTER);
    EXPECT_EQ(gm->ACTIVECHARACTER.get()->name(), "prisoner");
    // The delayed handouts 0.3 s after each EndTurn change nothing.
    Step(30);
    EXPECT_EQ(gm->ACTIVECHARACTER.get()->name(), "prisoner");
    EXPECT_EQ(gm->turnIndex, 2);
}

TEST_F(Scheduler, ACharacterOutOfItsTurnRests) {
    GameObject& prisoner = Add("prisoner", Tags::Player, 5);
    GameObject& enemy = Add("enemy", Tags::Enemy, 3);
    gm->GAMESTART = true;
    PlayTurns(10);
    // The prisoner holds the turn from his first frame on; the enemy is called once out of its
    // turns, on its first frame, where it finds it has nothing of its own to do.
    EXPECT_EQ(prisoner.GetComponent<StandIn>()->framesOutOfTurn, 0);
    EXPECT_EQ(enemy.GetComponent<StandIn>()->framesOutOfTurn, 1);
}

TEST_F(Scheduler, ATurnTakenBackIsNotSteppedAndTheCycleGoesOn) {
    GameObject& prisoner = Add("prisoner", Tags::Player, 1000);
    Add("enemy", Tags::Enemy);
    gm->GAMESTART = true;
    Step();
    ASSERT_EQ(gm->ACTIVECHARACTER.get(), &prisoner);
    auto* p = prisoner.GetComponent<StandIn>();
    EXPECT_TRUE(p->holdsTurn());
    gm->TakeTurnBack();
    EXPECT_FALSE(p->holdsTurn());
    const int left = p->left;
    // The next handout goes on with the entry at the turn index: the prisoner's turn, anew.
    Step();
    EXPECT_EQ(gm->ACTIVECHARACTER.get(), &prisoner);
    EXPECT_EQ(played, (std::vector<std::string>{"prisoner", "prisoner"}));
    EXPECT_EQ(p->left, 999) << "begun again, not carried on from " << left;
}

TEST_F(Scheduler, ACharacterDestroyedWhileItHoldsTheTurnIsPassedOver) {
    Add("prisoner", Tags::Player);
    Add("bomb", Tags::Bomb, 0, /*destroyOnTurn=*/true);
    Add("enemy", Tags::Enemy);
    gm->GAMESTART = true;
    PlayTurns(3);
    EXPECT_EQ(played, (std::vector<std::string>{"prisoner", "bomb", "enemy"}));
    // The next cycle no longer holds the bomb.
    PlayTurns(5);
    EXPECT_EQ(played[3], "prisoner");
    EXPECT_EQ(played[4], "enemy");
}

TEST_F(Scheduler, HoldingThePrisonerLeavesHimOutOfTheNextCyclesAndASecondHoldReplacesTheCount) {
    Add("prisoner", Tags::Player);
    Add("enemy", Tags::Enemy);
    gm->GAMESTART = true;
    PlayTurns(1);
    gm->HoldPlayerTurn(2);  // during this cycle: the enemy still plays it
    PlayTurns(5);
    EXPECT_EQ(played, (std::vector<std::string>{"prisoner", "enemy", "enemy", "enemy", "prisoner"}));
    played.clear();
    gm->HoldPlayerTurn(3);
    PlayTurns(2);  // one held cycle (enemy), then...
    gm->HoldPlayerTurn(1);  // ...the count is replaced, not added to
    PlayTurns(4);
    EXPECT_EQ(played, (std::vector<std::string>{"enemy", "enemy", "enemy", "prisoner"}));
}

TEST_F(Scheduler, EmptyCyclesRecurEveryFrameAndCountTheHoldDown) {
    gm->GAMESTART = true;
    gm->holdPlayer = 3;
    Step();
    EXPECT_EQ(gm->holdPlayer, 2);
    Step(2);
    EXPECT_EQ(gm->holdPlayer, 0);
    EXPECT_EQ(gm->cyclesStarted, 3u);
    EXPECT_FALSE(gm->ACTIVECHARACTER);
}

TEST_F(Scheduler, InvisibilityFallsByOnePerCycleNotPerTurn) {
    Add("prisoner", Tags::Player);
    Add("enemy1", Tags::Enemy);
    Add("enemy2", Tags::Enemy);
    State().prisoner.invisible = 2;
    gm->GAMESTART = true;
    Step();
    EXPECT_EQ(State().prisoner.invisible, 1);
    PlayTurns(3);
    EXPECT_EQ(State().prisoner.invisible, 1);
    PlayTurns(4);
    EXPECT_EQ(State().prisoner.invisible, 0);
}

TEST_F(Scheduler, TheGameIsSavedOneSecondAfterEachCycleStartsWhileAGameRuns) {
    Add("prisoner", Tags::Player, 200);
    auto saveCalls = [&] {
        int n = 0;
        for (auto& c : world.pendingCalls()) n += c.name == "SaveGame";
        return n;
    };
    gm->PrepareTurnManager();  // no game running: no save
    EXPECT_EQ(saveCalls(), 0);
    gm->TakeTurnBack();
    gm->GAMESTART = true;
    Step();
    ASSERT_EQ(saveCalls(), 1);
    for (auto& c : world.pendingCalls()) {
        if (c.name == "SaveGame") {
            EXPECT_NEAR(c.due - world.time().time, 1.0, 1e-6);
        }
    }
}

TEST_F(Scheduler, APressOfTheStartButtonsWithinTwoSecondsOfTheLastDoesNothing) {
    GameObject& bo = world.CreateObject("StartButtonL");
    Button& b = bo.AddComponent<Button>("START", UiRect{100, 400, 200, 100});
    gm->startButtonL = &b;
    Step();  // Start wires the button
    ASSERT_EQ(b.onClick.size(), 1u);
    b.Click();
    EXPECT_FALSE(b.interactable);
    EXPECT_TRUE(gm->IsInvoking("StartGame"));
    Step(100);
    EXPECT_FALSE(b.interactable);  // a second tap now would not reach the handler
    // StartGame (0.5 s later) stops the buttons once more; they are back 2 s after that.
    Step(60);
    EXPECT_TRUE(b.interactable);
}
