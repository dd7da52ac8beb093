// What a card is: the value draw at its reveal, its face, and a card rebuilt from a saved game.

#include <map>
#include <set>

#include "CardFixture.h"

namespace zarvik::testing {
namespace {

// Checks the random draw of a card's values in two ways, then what the card displays. Large
// samples tallied by ExpectDraws confirm shares and ranges, while injected rolls pin each boundary
// and the order in which draws are used up. Both compare draws() before and after MakeTheCard, so
// the card and the counter must share g.services.random. The last tests come in by the other way,
// where values are given instead of drawn, and compare sprites with the names that Face and Digit
// build.
std::string Face(CardSubject s) { return std::string("card_face_") + CardSubjectName(s); }
std::string Digit(int d) { return "digit_" + std::to_string(d); }
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// One expected row of a draw table: how often the subject comes up, in percent of the draws for
// its kind of card, and the reaches it may take, both ends included. A fixed reach has equal ends,
// as the 2, 2 of shoes.
struct Share {
    CardSubject subject;
    double percent;
    int minReach, maxReach;
};

// Redraws one card over and over, so each result overwrites the last and only the tallies survive.
// `random` has to be the generator the card itself draws from, or the count of a potion's draws
// would be wrong. A failing ASSERT leaves this function, not the calling test.
void ExpectDraws(CardController& card, const std::vector<Share>& shares, Random& random) {
    constexpr int kDraws = 20000;
    std::map<CardSubject, int> count;
    std::map<CardSubject, std::set<int>> reaches;
    std::set<int> costs;
    for (int i = 0; i < kDraws; ++i) {
        // Read before the draw, since a potion must leave in place whatever cost the previous draw
        // set.
        const int costBefore = card.staminaNumber;
        const uint64_t before = random.draws();
        card.MakeTheCard();
        ++count[card.subject];
        reaches[card.subject].insert(card.effectBound);
        if (card.subject == CardSubject::potion) {
            ASSERT_EQ(card.staminaNumber, costBefore) << "a potion keeps its cost";
            ASSERT_EQ(random.draws() - before, 1u) << "a potion draws only its subject";
        } else {
            // Potions stay out of this set because their cost is carried over, not drawn.
            costs.insert(card.staminaNumber);
        }
    }
    for (const Share& s : shares) {
        const double percent = 100.0 * count[s.subject] / kDraws;
        // With 20000 draws a share of 30 percent has a standard deviation of about 0.32 points, so
        // 1.5 leaves ample room for chance, yet still catches a 5 percent subject that never comes
        // up.
        EXPECT_NEAR(percent, s.percent, 1.5) << CardSubjectName(s.subject);
        std::set<int> all;
        for (int r = s.minReach; r <= s.maxReach; ++r) all.insert(r);
        // Set equality works both ways: a reach outside the range fails, and so does one inside it
        // that never came up. A gun needs exactly {2, 3, 4}.
        EXPECT_EQ(reaches[s.subject], all) << "reach of " << CardSubjectName(s.subject);
    }
    // The lookup in the loop adds a zero entry for a subject never drawn, so a missing one is
    // caught by its percentage, and the size differs only when an unlisted subject was drawn.
    EXPECT_EQ(count.size(), shares.size()) << "a subject from outside the card's kind";
    EXPECT_EQ(costs, (std::set<int>{1, 2}));
}

// The shares add up to 100. Their running sums 30, 35, 60, 70, 80 and 90 are the rolls at which
// the next subject begins in the edge test below.
TEST_F(CardTest, WeaponDrawsFollowTheTable) {
    ExpectDraws(NewCard(CardType::WeaponCard),
                {{CardSubject::knife, 30, 1, 1},
                 {CardSubject::baton, 5, 1, 1},
                 {CardSubject::gun, 25, 2, 4},
                 {CardSubject::shotgun, 10, 2, 3},
                 {CardSubject::rifle, 10, 5, 9},
                 {CardSubject::mine, 10, 1, 3},
                 {CardSubject::bomb, 10, 2, 5}},
                g.services.random);
}

TEST_F(CardTest, EyeDrawsFollowTheTable) {
    ExpectDraws(NewCard(CardType::EyeCard),
                {{CardSubject::cam, 20, 1, 4},
                 {CardSubject::heart, 5, 1, 1},
                 {CardSubject::potion, 20, 1, 1},
                 {CardSubject::syringe, 5, 1, 3},
                 {CardSubject::shovel, 20, 1, 1},
                 {CardSubject::shoes, 20, 2, 2},
                 {CardSubject::shield, 10, 1, 1}},
                g.services.random);
}

// The roll at each edge of the tables, with the draws that follow it in their order.
struct DrawCase {
    CardType type;
    std::vector<int> draws;  // r, then the reach where the table gives a range, then the cost
    CardSubject subject;
    int reach;
    int cost;
};

// Each subject appears at its lowest and its highest roll. With a fixed reach the second value is
// already the cost: {0, 2} is a knife of reach 1 and cost 2. With a range, {35, 4, 1} is a gun of
// reach 4 and cost 1; drawing in the wrong order would swap the two.
TEST_F(CardTest, EachRollEdgeGivesItsSubjectWithTheDrawsInOrder) {
    // A potion draws no cost, so a fresh card must already hold this one.
    const int potionCost = SceneSettings::potionStaminaCost;
    const DrawCase cases[] = {
        {CardType::WeaponCard, {0, 2}, CardSubject::knife, 1, 2},
        {CardType::WeaponCard, {29, 1}, CardSubject::knife, 1, 1},
        {CardType::WeaponCard, {30, 2}, CardSubject::baton, 1, 2},
        {CardType::WeaponCard, {34, 1}, CardSubject::baton, 1, 1},
        {CardType::WeaponCard, {35, 4, 1}, CardSubject::gun, 4, 1},
        {CardType::WeaponCard, {59, 2, 2}, CardSubject::gun, 2, 2},
        {CardType::WeaponCard, {60, 3, 1}, CardSubject::shotgun, 3, 1},
        {CardType::WeaponCard, {69, 2, 2}, CardSubject::shotgun, 2, 2},
        {CardType::WeaponCard, {70, 9, 1}, CardSubject::rifle, 9, 1},
        {CardType::WeaponCard, {79, 5, 2}, CardSubject::rifle, 5, 2},
        {CardType::WeaponCard, {80, 3, 1}, CardSubject::mine, 3, 1},
        {CardType::WeaponCard, {89, 1, 2}, CardSubject::mine, 1, 2},
        {CardType::WeaponCard, {90, 5, 1}, CardSubject::bomb, 5, 1},
        {CardType::WeaponCard, {99, 2, 2}, CardSubject::bomb, 2, 2},
        {CardType::EyeCard, {0, 4, 1}, CardSubject::cam, 4, 1},
        {CardType::EyeCard, {19, 1, 2}, CardSubject::cam, 1, 2},
        {CardType::EyeCard, {20, 2}, CardSubject::heart, 1, 2},
        {CardType::EyeCard, {24, 1}, CardSubject::heart, 1, 1},
        {CardType::EyeCard, {25}, CardSubject::potion, 1, potionCost},
        {CardType::EyeCard, {44}, CardSubject::potion, 1, potionCost},
        {CardType::EyeCard, {45, 3, 1}, CardSubject::syringe, 3, 1},
        {CardType::EyeCard, {49, 1, 2}, CardSubject::syringe, 1, 2},
        {CardType::EyeCard, {50, 2}, CardSubject::shovel, 1, 2},
        {CardType::EyeCard, {69, 1}, CardSubject::shovel, 1, 1},
        {CardType::EyeCard, {70, 2}, CardSubject::shoes, 2, 2},
        {CardType::EyeCard, {89, 1}, CardSubject::shoes, 2, 1},
        {CardType::EyeCard, {90, 2}, CardSubject::shield, 1, 2},
        {CardType::EyeCard, {99, 1}, CardSubject::shield, 1, 1},
    };
    Random& random = g.services.random;
    for (const DrawCase& c : cases) {
        CardController& card = NewCard(c.type);
        const uint64_t before = random.draws();
        for (int d : c.draws) random.Inject({d});
        card.MakeTheCard();
        const std::string what = std::string(CardSubjectName(c.subject)) + " from roll " + std::to_string(c.draws[0]);
        EXPECT_EQ(random.injectedLeft(), 0u) << what;
        // An empty queue shows that the card took all the injected values; this count shows that
        // it drew nothing beyond them.
        EXPECT_EQ(random.draws() - before, c.draws.size()) << what;
        // Keeps a value left over by a failing case from becoming the next card's roll.
        random.ClearInjected();
        EXPECT_EQ(card.subject, c.subject) << what;
        EXPECT_EQ(card.effectBound, c.reach) << what;
        EXPECT_EQ(card.staminaNumber, c.cost) << what;
        EXPECT_EQ(Main(card)->sprite, Face(c.subject)) << what;
    }
}

TEST_F(CardTest, APotionShowsOnlyItsCostInBlack) {
    CardController& potion = NewCard(CardType::EyeCard);
    g.services.random.Inject({30});
    potion.MakeTheCard();
    ASSERT_EQ(potion.subject, CardSubject::potion);
    EXPECT_FALSE(potion.boundRenderer->gameObject().activeSelf()) << "no reach digit on a potion";
    EXPECT_EQ(potion.staminaRenderer->sprite, Digit(SceneSettings::potionStaminaCost));
    EXPECT_EQ(potion.staminaRenderer->color, kBlack);

    // The contrast to the potion: roll 60 falls in the shovel's 50 to 69, its reach is fixed at 1,
    // and the injected 2 becomes a cost shown in red.
    CardController& shovel = NewCard(CardType::EyeCard);
    g.services.random.Inject({60, 2});
    shovel.MakeTheCard();
    EXPECT_TRUE(shovel.boundRenderer->gameObject().activeSelf());
    EXPECT_EQ(shovel.boundRenderer->sprite, Digit(1));
    EXPECT_EQ(shovel.boundRenderer->color, kBlack);
    EXPECT_EQ(shovel.staminaRenderer->sprite, Digit(2));
    EXPECT_EQ(shovel.staminaRenderer->color, kRed);
}

TEST_F(CardTest, ARebuiltRifleShowsItsValuesWithoutDrawing) {
    Board("P.........");
    Hand({}, Saved(CardSubject::rifle, 7, 2));
    CardController* rifle = hand().ACTIONCARD.get();
    ASSERT_NE(rifle, nullptr);
    const uint64_t before = g.services.random.draws();
    g.StepSeconds(1);
    EXPECT_EQ(g.services.random.draws(), before) << "the reveal of a rebuilt card draws nothing";
    EXPECT_TRUE(rifle->cardLoaded());
    // Hand has already stepped one second and this test another, so a count of one also shows that
    // the reveal is not started twice.
    EXPECT_EQ(Anim(*rifle).triggerCount("ShowCard"), 1);
    EXPECT_EQ(rifle->subject, CardSubject::rifle);
    EXPECT_EQ(rifle->effectBound, 7);
    EXPECT_EQ(rifle->staminaNumber, 2);
    EXPECT_EQ(Main(*rifle)->sprite, Face(CardSubject::rifle));
    EXPECT_EQ(Main(*rifle)->sortingLayer, "CardBoard");
    EXPECT_EQ(Main(*rifle)->sortingOrder, 5);
    EXPECT_EQ(rifle->boundRenderer->sprite, Digit(7));
    EXPECT_EQ(rifle->boundRenderer->color, kBlack);
    EXPECT_EQ(rifle->staminaRenderer->sprite, Digit(2));
    EXPECT_EQ(rifle->staminaRenderer->color, kRed);
    EXPECT_FALSE(rifle->moveCardInPosition) << "a rebuilt card does not fly";
    EXPECT_FALSE(rifle->revealing());
    EXPECT_TRUE(rifle->clickable);
    EXPECT_EQ(rifle->gameObject().parent(), &hand().gameObject());
    EXPECT_EQ(rifle->gameObject().position(), SceneSettings::actionCardSlot);
}

// Each case puts one value just outside 0 to 9 and keeps the other inside, which shows that the
// two digits are set independently: with 10/2 the reach sprite stays "before" while the cost
// becomes digit_2.
TEST_F(CardTest, RebuiltValuesBeyondOneDigitLeaveTheDigitAsItWas) {
    Board("P.........");
    struct Case {
        int reach, cost;
        bool reachShown, costShown;
    };
    for (const Case& c : {Case{10, 2, false, true}, Case{-1, 1, false, true}, Case{3, 10, true, false},
                          Case{4, -1, true, false}}) {
        CardController& card = NewCard(CardType::WeaponCard);
        // A marker that Digit never yields, placed before LoadCard so that an untouched sprite can
        // be told from a newly set one.
        card.boundRenderer->sprite = "before";
        card.staminaRenderer->sprite = "before";
        card.LoadCard(c.reach, c.cost, CardSubject::gun, 0);
        g.StepSeconds(1);
        EXPECT_EQ(card.boundRenderer->sprite, c.reachShown ? Digit(c.reach) : "before") << c.reach << "/" << c.cost;
        EXPECT_EQ(card.staminaRenderer->sprite, c.costShown ? Digit(c.cost) : "before") << c.reach << "/" << c.cost;
        EXPECT_EQ(Main(card)->sprite, Face(CardSubject::gun));
    }
}

}  // namespace
}  // namespace zarvik::testing
