#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bot/BoardView.h"
#include "bot/BotBrain.h"
#include "bot/BotDriver.h"
#include "bot/InvariantChecker.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/Layers.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "player/PlayerController.h"
#include "save/SaveManager.h"
#include "scenes/SceneSettings.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

void PrintTo(const Cell& c, std::ostream* os) { *os << c.ToString(); }

namespace {

namespace fs = std::filesystem;

struct HandCard {
    CardSubject subject;
    int reach;
};

// The real main scene with a board from a map, cards in the prisoner's hand and his turn waiting.
class BotBrainTest : public ::testing::Test {
protected:
    TestGame g{11};

    void Board(const std::vector<std::string>& rows, const std::vector<HandCard>& hand = {}) {
        g.LoadBoard(rows);
        for (size_t i = 0; i < hand.size(); ++i) Give(hand[i], static_cast<int>(i));
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
        g.StepSeconds(0.5);  // the door shows and the arrival puff goes
        ASSERT_TRUE(g.PlayerMayAim());
    }
    // A card resting in hand slot `slot`, as a restored hand holds it.
    void Give(HandCard c, int slot) { g.GiveCard(c.subject, c.reach, 1, slot); }
    BotPlan Decide() {
        BotBrain brain(3);
        return brain.Decide(BoardView::Read());
    }
    std::string Explain(const BotPlan& p) const {
        return "chose " + p.why + " at " + p.target.ToString() + "\n" + BoardView::Read().Map();
    }
};

// ---- Clear choices: the map, the hand, and what a sound player does. ----

struct ChoiceCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<HandCard> hand;
    CardSubject use;  // the action the plan makes
    Cell target;      // where it aims
};
std::ostream& operator<<(std::ostream& os, const ChoiceCase& c) { return os << c.name; }

class BotChoiceTest : public BotBrainTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BotChoiceTest, MakesTheObviousMove) {
    const ChoiceCase& c = GetParam();
    Board(c.rows, c.hand);
    BotPlan p = Decide();
    EXPECT_EQ(p.use, c.use) << Explain(p);
    EXPECT_EQ(p.target, c.target) << Explain(p);
}

INSTANTIATE_TEST_SUITE_P(
    Board, BotChoiceTest,
    ::testing::Values(
        // A knife enemy next to him and a knife in hand: stab it rather than run.
        ChoiceCase{"KnifeTheNeighbour",
                   {"T.........", "..........", "..........", "..........", "..........", "...PK.....", "..........",
                    "..........", "..........", ".........V"},
                   {{CardSubject::potion, 1}, {CardSubject::knife, 1}},
                   CardSubject::knife,
                   {4, 4}},
        // A gun enemy three cells up the column and a rifle in reach: shoot it from where he stands.
        ChoiceCase{"ShootUpTheColumn",
                   {"T.........", "..........", "...G......", "..........", "..........", "...P......", "..........",
                    "..........", "..........", "........V."},
                   {{CardSubject::rifle, 6}},
                   CardSubject::rifle,
                   {3, 7}},
        // No enemy is left, the door is open and its front lies along his row: walk onto it.
        ChoiceCase{"WalkToTheOpenDoor",
                   {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
                    "...T......", ".......P..", ".........."},
                   {},
                   CardSubject::walk,
                   {3, 1}},
        // A card on the next cell, the only enemy far away behind walls: take it.
        ChoiceCase{"TakeTheCardBeside",
                   {"........WV", "........WW", "..........", "..........", "..........", "...Pw.....", "..........",
                    "..........", "..........", "T........."},
                   {{CardSubject::knife, 1}},
                   CardSubject::walk,
                   {4, 4}},
        // Boxed into the corner by a wall and a gun enemy, with a mine and a heart: the mine goes
        // under the enemy (it stays to shoot and dies when the mine goes off) rather than the
        // turn being lost to gestures that start nothing.
        ChoiceCase{"MineTheShooterWhenBoxedIn",
                   {"T.........", "..........", "..........", "..........", "..........", "..........", "..........",
                    "..........", ".........W", "........GP"},
                   {{CardSubject::heart, 1}, {CardSubject::mine, 2}},
                   CardSubject::mine,
                   {8, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// A gun enemy two cells along his row (within its reach of 2) and nothing to fight with: he ends
// his walk off its lines of fire.
TEST_F(BotBrainTest, StepsOutOfTheGunsLine) {
    Board({"T.........", "..........", "..........", "..........", "..........", "...P.G....", "..........", "..........",
           "..........", ".........."});
    BotPlan p = Decide();
    ASSERT_EQ(p.use, CardSubject::walk) << Explain(p);
    const Cell gun{5, 4};
    bool inRow = p.target.y == gun.y && std::abs(p.target.x - gun.x) <= 2;
    bool inColumn = p.target.x == gun.x && std::abs(p.target.y - gun.y) <= 2;
    EXPECT_FALSE(inRow || inColumn) << Explain(p);
}

// Shut in by a wall, the board's edge and two enemies with only a bomb: he throws it at one of
// them (its blast takes both) instead of losing the turn to gestures that start nothing.
TEST_F(BotBrainTest, BombsHisWayOutWhenShutIn) {
    Board({"..........", "..........", "..........", "......T...", "..........", "..........", "..........",
           "W.........", "PG........", "K........."},
          {{CardSubject::bomb, 2}});
    BotPlan p = Decide();
    EXPECT_EQ(p.use, CardSubject::bomb) << Explain(p);
    EXPECT_TRUE(p.target == (Cell{1, 1}) || p.target == (Cell{0, 0})) << Explain(p);
}

// A knife enemy two cells away and no weapon: he does not walk up next to it.
TEST_F(BotBrainTest, KeepsOffTheKnife) {
    Board({"T.........", "..........", "..........", "..........", "..........", "...P..K...", "..........", "..........",
           "..........", ".........."});
    BotPlan p = Decide();
    EXPECT_GT(std::abs(p.target.x - 6) + std::abs(p.target.y - 4), 1) << Explain(p);
}

// A weapon fired at nothing and a walk both end the turn; a plan that started nothing is not tried again.
TEST_F(BotBrainTest, DropsAPlanThatStartedNothing) {
    Board({"T.........", "..........", "..........", "..........", "..........", "...P......", "..........", "..........",
           "..........", ".........V"});
    BotBrain brain(3);
    BoardView v = BoardView::Read();
    BotPlan first = brain.Decide(v);
    BotPlan second = brain.Decide(v, {first});
    EXPECT_FALSE(second.SameMove(first)) << Explain(second);
}

// ---- Through the touch path: the driver's gestures make the brain's plan happen. ----

TEST_F(BotBrainTest, DriverKillsTheEnemyInReachThroughTouches) {
    Board({"T.........", "..........", "..........", "..........", "..........", "...P..K...", "..........", "..........",
           "..........", ".........V"},
          {{CardSubject::potion, 1}, {CardSubject::shotgun, 3}});
    BotDriver driver(*g.world, 5, 1);
    bool killed = g.StepUntil(
        [&] {
            driver.Frame();
            return g.At({6, 4}, LayerSets::enemy) == nullptr;
        },
        600);
    EXPECT_TRUE(killed) << g.Map();
    EXPECT_EQ(CellOf(g.player()->position()), (Cell{3, 4})) << "he shot from where he stood";
}

// A few whole games from the menu: every game ends (no timeouts) and the rules' invariants hold.
TEST(BotGamesTest, ShortRunEndsEveryGameWithInvariantsKept) {
    TestGame g(21, true);
    BotDriver bot(*g.world, 21, 3);
    InvariantChecker checker(*g.world);
    g.driver->source = [&bot](Input&) { bot.Frame(); };
    g.driver->checks.push_back([&checker] { checker.AfterFrame(); });
    const uint64_t limit = 3 * bot.maxFramesPerGame;
    for (uint64_t f = 0; f < limit && !bot.done(); ++f) g.Step();
    ASSERT_TRUE(bot.done());
    auto summary = bot.Summary(1.0, FrameDriver::kFrameSeconds);
    EXPECT_EQ(summary["games"], 3);
    EXPECT_EQ(summary["timeouts"], 0);
    EXPECT_TRUE(checker.violations().empty()) << checker.violations().front();
}

TEST(InvariantCheckerTest, ReadsBackEverySaveEvenWhenTheLogIsFull) {
    const fs::path dir = fs::temp_directory_path() / ("zarvik-invariant-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        TestGame g(21, true, dir);
        BotDriver bot(*g.world, 21, 1);
        InvariantChecker checker(*g.world);
        DebugLog& log = g.world->services().log;
        g.driver->source = [&bot](Input&) { bot.Frame(); };
        g.driver->checks.push_back([&checker] { checker.AfterFrame(); });
        for (int f = 0; f < 20000 && log.Count("GameSaved") == 0; ++f) g.Step();
        ASSERT_GT(log.Count("GameSaved"), 0u) << "the bot's game never saved";
        EXPECT_TRUE(checker.violations().empty()) << checker.violations().front();

        // A log at its capacity holds as many saves after a new one as before it: each must
        // still be read back.
        log.capacity = 3;
        for (int i = 0; i < 3; ++i) log.Log("GameSaved");
        checker.AfterFrame();
        EXPECT_TRUE(checker.violations().empty()) << checker.violations().front();
        SaveManager::instance()->savedGameboard.points += 1;  // the record no longer matches the file
        log.Log("GameSaved");
        checker.AfterFrame();
        ASSERT_EQ(checker.violations().size(), 1u);
        EXPECT_NE(checker.violations()[0].find("another board"), std::string::npos) << checker.violations()[0];
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zarvik
