// The question before a release that would plainly cost the run, through the front end's path:
// every frame's touch passes the guard before the frame runs.
#include "BeyondGame.h"
#include "core/GameState.h"
#include "platform/TextLabel.h"

using namespace zarvik;

namespace {

class Guard : public BeyondGame {
protected:
    // A banner object that does not exist counts as not shown, the same as an inactive one.
    bool BannerShown() {
        GameObject* b = g.world->FindByName("MisTapBanner");
        return b && b->activeInHierarchy();
    }
    bool Walking() const { return State().prisoner.STARTACTION; }
    // Ends when the action is over or the stamina is used up, whichever comes first, since a walk
    // that spends the last stamina also ends the run. It gives false if neither happens within
    // 2000 steps.
    bool FinishWalk() {
        return g.StepUntil([] { return !State().prisoner.STARTACTION || State().prisoner.stamina <= 0; }, 2000);
    }
};

struct DangerCase {
    const char* name;
    std::vector<std::string> rows;  // the prisoner walks from (0, 5) to `to`
    Cell to;
    // A walk costs one stamina for each cell, so (0, 5) to (3, 5) costs 3.
    int stamina, lifes;
    bool shield;
    const char* danger;  // "" when the release goes straight through
};

// The strings run from the top row down, so string i is row y = 9 - i, and the P in the fifth
// string stands at (0, 5).
const std::vector<std::string> kOpen = {"..........", "..........", "..........", "..........", "P.........",
                                        "..........", "..........", "..........", "..........", ".........."};
// The mine is at (2, 5), on the way to (5, 5) but past the end of a walk to (1, 5).
const std::vector<std::string> kMine = {"..........", "..........", "..........", "..........", "P.m.......",
                                        "..........", "..........", "..........", "..........", ".........."};
// The trap at (1, 5) comes before the mine at (2, 5), so the walk ends without reaching the mine.
const std::vector<std::string> kTrapFirst = {"..........", "..........", "..........", "..........",
                                             "Ptm.......", "..........", "..........", "..........",
                                             "..........", ".........."};

// The boards above must stay defined before this table, which copies them during static
// initialisation. The stamina limit is tested from both sides: a three-cell walk with 3 stamina
// leaves 0 and is asked about, with 4 it leaves 1 and is not. A mine matters only on the last life
// and without a shield.
const DangerCase kCases[] = {
    {"TheLastStamina", kOpen, {3, 5}, 3, 3, false, "stamina"},
    {"MoreThanTheStamina", kOpen, {5, 5}, 3, 3, false, "stamina"},
    {"StaminaToSpare", kOpen, {3, 5}, 4, 3, false, ""},
    {"MineWithTheLastLife", kMine, {5, 5}, 50, 1, false, "mine"},
    {"MineButAShield", kMine, {5, 5}, 50, 1, true, ""},
    {"MineButLivesToSpare", kMine, {5, 5}, 50, 2, false, ""},
    {"MineBeyondTheWalk", kMine, {1, 5}, 50, 1, false, ""},
    {"ATrapStopsHimFirst", kTrapFirst, {5, 5}, 50, 1, false, ""},
};

class GuardCases : public Guard, public ::testing::WithParamInterface<DangerCase> {};

// Danger is read while the finger is still down, from the aim alone. The release then has to agree
// with it in three places: the guard holds it, the banner shows and the prisoner stays put, or
// none of these.
TEST_P(GuardCases, AsksOnlyWhenTheReleaseWouldCostTheRun) {
    const DangerCase& c = GetParam();
    Board(c.rows);
    State().prisoner.stamina = c.stamina;
    State().prisoner.lifes = c.lifes;
    State().prisoner.shieldOn = c.shield;
    Aim({0, 5}, c.to);
    EXPECT_EQ(MisTapGuard::Danger(), c.danger);
    Release(c.to);
    bool asked = *c.danger != '\0';
    EXPECT_EQ(guard().holding(), asked);
    EXPECT_EQ(BannerShown(), asked);
    EXPECT_EQ(Walking(), !asked) << "the release reaches the prisoner only when nothing is asked";
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Releases, GuardCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The confirming tap lands far from the aim, yet the prisoner ends at (3, 5): the held release is
// delivered, and the tap's own position is not used as a target.
TEST_F(Guard, TheNextTapDeliversTheHeldWalk) {
    Board(kOpen);
    State().prisoner.stamina = 3;
    Aim({0, 5}, {3, 5});
    Release({3, 5});
    ASSERT_TRUE(guard().holding());
    GameObject* banner = g.world->FindByName("MisTapBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponent<TextLabel>()->text, "Tap again to confirm");
    g.Step(20);  // waiting changes nothing
    EXPECT_FALSE(Walking());
    EXPECT_EQ(PlayerCell(), (Cell{0, 5}));

    Tap(TestGame::W({7, 1}));  // anywhere
    EXPECT_FALSE(guard().holding());
    EXPECT_FALSE(BannerShown());
    ASSERT_TRUE(Walking());
    ASSERT_TRUE(FinishWalk());
    EXPECT_EQ(PlayerCell(), (Cell{3, 5}));
    EXPECT_EQ(State().prisoner.stamina, 0);
}

// The new walk costs 1 of 3 stamina, so its release raises no question and he ends with 2. Had the
// old walk been delivered too, both the cell and the stamina would differ.
TEST_F(Guard, ADragInsteadOfATapDropsTheQuestionAndAimsAnew) {
    Board(kOpen);
    State().prisoner.stamina = 3;
    Aim({0, 5}, {3, 5});
    Release({3, 5});
    ASSERT_TRUE(guard().holding());
    // A new, shorter walk upward: the finger goes down on the prisoner and slides.
    Aim({0, 5}, {0, 6});
    EXPECT_FALSE(guard().holding());
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(State().prisoner.actionPosition, (Cell{0, 6}));
    Release({0, 6});
    ASSERT_TRUE(FinishWalk());
    EXPECT_EQ(PlayerCell(), (Cell{0, 6}));
    EXPECT_EQ(State().prisoner.stamina, 2);
}

TEST_F(Guard, TheSwitchTurnsItOff) {
    Board(kOpen);
    // The same walk with the preference left alone is held, as the tests above show, so only this
    // setting lets it through.
    g.prefs.SetInt(MisTapGuard::kPrefKey, 0);
    State().prisoner.stamina = 3;
    Aim({0, 5}, {3, 5});
    Release({3, 5});
    EXPECT_FALSE(guard().holding());
    EXPECT_TRUE(Walking());
}

TEST_F(Guard, AHeldReleaseDoesNotOutliveHisTurn) {
    Board(kOpen);
    State().prisoner.stamina = 3;
    Aim({0, 5}, {3, 5});
    Release({3, 5});
    ASSERT_TRUE(guard().holding());
    g.gm()->GAMEPAUSED = true;  // he may no longer aim
    Tap(TestGame::W({7, 1}));
    EXPECT_FALSE(guard().holding());
    EXPECT_FALSE(BannerShown());
    g.gm()->GAMEPAUSED = false;
    // Play resumes for two frames to show that the held walk was dropped by the tap and not merely
    // put off by the pause.
    g.Step(2);
    EXPECT_FALSE(Walking());
    EXPECT_EQ(PlayerCell(), (Cell{0, 5}));
}

}  // namespace
