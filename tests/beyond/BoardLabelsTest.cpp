// The labels over the board: a blow, a block by the shield, a stun and a card spent on nothing
// show a short label where they land, and a move the board refuses bumps and says why. The game
// goes exactly as it would without them.
#include <algorithm>

#include "BeyondGame.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "platform/SpriteRenderer.h"
#include "scenes/GestureHint.h"
#include "ui/BoardLabels.h"

using namespace zarvik;

namespace {

class Labels : public BeyondGame {
protected:
    Labels() { g.prefs.SetInt(GestureHint::kLearnedKey, 1); }
    std::vector<BoardLabels::Shown> Shown() { return BoardLabels::instance()->shown(); }
    // The label with this text, if it shows, and how far its centre is from the cell.
    bool ShowsNear(const std::string& text, Cell c) {
        for (const auto& s : Shown())
            if (s.text == text && std::abs(s.at.x - static_cast<float>(c.x)) < 3.0f &&
                s.at.y > static_cast<float>(c.y) && s.at.y < static_cast<float>(c.y) + 2.0f)
                return true;
        return false;
    }
    std::string Texts() {
        std::string all;
        for (const auto& s : Shown()) all += "[" + s.text + "] ";
        return all;
    }
    void Walk(Cell from, Cell to) {
        Aim(from, to);
        Release(to);
    }
    GameObject* Body() { return &g.player()->GetComponent<PlayerController>()->animator->gameObject(); }
};

// A guard's stab costs a life and says who; with the shield up it says the shield took it.
class Blow : public Labels, public ::testing::WithParamInterface<bool> {};

TEST_P(Blow, SaysWhatItCostAndWho) {
    const bool shield = GetParam();
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "..P.K.....", "..........", ".........."});
    State().prisoner.shieldOn = shield;
    const int lifes = State().prisoner.lifes;
    Walk({2, 2}, {3, 2});  // beside the guard, who stabs at its turn
    ASSERT_TRUE(g.StepUntil([&] { return !Shown().empty(); }, 600)) << g.Map();
    EXPECT_TRUE(ShowsNear(shield ? "SHIELD BLOCKED: GUARD WITH A KNIFE" : "-1 LIFE: GUARD WITH A KNIFE", {3, 2}))
        << Texts();
    EXPECT_EQ(State().prisoner.lifes, shield ? lifes : lifes - 1);
    g.StepSeconds(BoardLabels::kLife + 0.1);
    EXPECT_TRUE(Shown().empty()) << "a label goes after a moment: " << Texts();
}

INSTANTIATE_TEST_SUITE_P(ShieldDownAndUp, Blow, ::testing::Bool());

// A bat beside him stuns him: the label says it and that his turn is lost.
TEST_F(Labels, AStunSaysTheTurnIsLost) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "..........", ".V........", "P........."});
    Walk({0, 0}, {1, 0});
    ASSERT_TRUE(g.StepUntil([&] { return State().prisoner.lifes < 0 || !Shown().empty(); }, 600)) << g.Map();
    EXPECT_TRUE(ShowsNear("STUNNED: HIS TURN IS LOST", PlayerCell())) << Texts();
}

// A card used on its target: a gun shot at an empty cell says it missed there; a baton on the
// guard beside him stuns it for two of its turns, said over the guard. Either way the card is spent.
struct CardUse {
    const char* name;
    CardSubject card;
    int reach;
    std::vector<std::string> rows;
    Cell from, to;
    const char* said;
    int32_t guardStunned;  // the guard's lockedTurns after it
};

class UsedCard : public Labels, public ::testing::WithParamInterface<CardUse> {};

TEST_P(UsedCard, SaysWhatItDidWhereItDidIt) {
    const CardUse& c = GetParam();
    Board(c.rows);
    GiveCard(c.card, c.reach);
    g.Step(2);
    Walk(c.from, c.to);
    ASSERT_TRUE(g.StepUntil([&] { return !Shown().empty(); }, 60));
    EXPECT_TRUE(ShowsNear(c.said, c.to)) << Texts();
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr) << "the card is spent";
    EXPECT_EQ(g.world->FindWithTag(Tags::Enemy)->GetComponent<EnemyLocker>()->lockedTurns, c.guardStunned);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, UsedCard,
    ::testing::Values(CardUse{"AShotAtNothingMissed", CardSubject::gun, 3,
                              {"..........", "..........", "..........", "..........", "..........", "..........",
                               "K.........", "..........", "..........", "...P......"},
                              {3, 0}, {5, 0}, BoardLabels::kMissed, 0},
                      CardUse{"ABatonStunsTheGuard", CardSubject::baton, 1,
                              {"..........", "..........", "..........", "..........", "..........", "..........",
                               "..........", "..........", "..........", "..PK......"},
                              {2, 0}, {3, 0}, "STUNNED FOR 2 TURNS", 2}),
    [](const ::testing::TestParamInfo<CardUse>& i) { return std::string(i.param.name); });

// A slide that the first cell stops short: no action, no turn spent, and the board says what
// stands in the way (a wall, a character, the edge), the prisoner leaning toward it.
TEST_F(Labels, AMoveTheBoardRefusesSaysWhyAndBumps) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "...W......", "..VPK.....", "...T......"});
    struct Case {
        Cell to;
        const char* text;
        Cell at;
    } cases[] = {
        {{3, 4}, "BLOCKED: A WALL", {3, 2}},
        {{6, 1}, "BLOCKED: GUARD WITH A KNIFE", {4, 1}},
        {{0, 1}, "BLOCKED: BAT", {2, 1}},
        {{3, 0}, "BLOCKED: THE EXIT MONITOR", {3, 0}},
    };
    const int stamina = State().prisoner.stamina;
    const uint64_t cycle = g.gm()->cyclesStarted;
    for (const Case& c : cases) {
        Walk({3, 1}, c.to);
        g.Step(3);
        EXPECT_TRUE(ShowsNear(c.text, c.at)) << c.text << ": " << Texts();
        EXPECT_TRUE(g.PlayerMayAim()) << "nothing started";
        g.StepSeconds(BoardLabels::kLife);
    }
    EXPECT_EQ(State().prisoner.stamina, stamina);
    EXPECT_EQ(g.gm()->cyclesStarted, cycle) << "no turn was spent";

    // The prisoner leans toward what stopped him and comes back.
    SpriteRenderer* body = Body()->GetComponent<SpriteRenderer>();
    Aim({3, 1}, {3, 4});
    Release({3, 4});
    g.Step(4);
    EXPECT_GT(body->offset.y, 0.05f) << "toward the wall above";
    g.StepSeconds(BoardLabels::kBump + 0.1);
    EXPECT_FLOAT_EQ(body->offset.y, 0.0f);
    EXPECT_FLOAT_EQ(body->offset.x, 0.0f);
}

// At the board's edge there is no cell to name: the label says the board ends there.
TEST_F(Labels, AtTheEdgeTheBoardEnds) {
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "..........", "..........", "P........."});
    Aim({0, 0}, {-2, 0});
    Release({-2, 0});
    g.Step(3);
    EXPECT_TRUE(ShowsNear("THE BOARD ENDS HERE", {0, 0})) << Texts();
}

// The words of the labels, as each blow composes them.
TEST(BoardLabelWords, EachBlowIsToldInThePlayersWords) {
    EXPECT_EQ(BoardLabels::StruckText("rifle enemy", false), "-1 LIFE: GUARD WITH A RIFLE");
    EXPECT_EQ(BoardLabels::StruckText("mine", false), "-1 LIFE: MINE");
    EXPECT_EQ(BoardLabels::StruckText("fog trap", true), "SHIELD BLOCKED: FOG TRAP");
    EXPECT_EQ(BoardLabels::StruckText("", false), "-1 LIFE");
    EXPECT_EQ(BoardLabels::HeldText("bat", 1), "STUNNED: HIS TURN IS LOST");
    EXPECT_EQ(BoardLabels::HeldText("doctor", 3), "SEDATED: HIS NEXT 3 TURNS ARE LOST");
    EXPECT_EQ(BoardLabels::HeldText("hole trap", 2), "TRAPPED: HIS NEXT 2 TURNS ARE LOST");
    EXPECT_EQ(BoardLabels::StunnedText(2), "STUNNED FOR 2 TURNS");
}

}  // namespace
