/*
 * Drives the prisoner's card actions by touch on small maps and checks what each leaves behind. A
 * test places the board, puts a card into the selected slot, makes the gesture and then compares
 * score, counters, stamina and objects with what they were before. The board has to come first,
 * because the gesture starts from the prisoner's cell and he must be on his turn. Objects an
 * action may destroy are followed by handle, so asking for them afterwards gives null. Tables run
 * one test body over several cards, and the last tests cover jumping, the shield, being held and
 * invisibility.
 */
#include "board/BoardManager.h"
#include "core/GameState.h"
#include "enemies/EnemyLocker.h"
#include "hazards/BombScript.h"
#include "hazards/MineScript.h"
#include "player/PlayerFixture.h"

namespace zarvik::testing {
namespace {

// The prisoner at (2, 4), the target next to him at (3, 4).
constexpr Cell kTarget{3, 4};

// One row of the strike table: what stands in the target cell and everything that must have
// changed after a single gesture. The score here is the number of points passed on, not the final
// change, because the level's bonus comes on top.
struct StrikeCase {
    const char* name;
    CardSubject weapon;
    int reach;
    char target;        // 'K' enemy, 'A' ally, 'B' both, '.' nobody
    bool removed;       // the struck character is gone
    int score;          // the points the strike scores (0: no score call)
    const char* medal;  // the weapon's own medal counter that goes up ("" none)
    bool killer;        // "Killer" goes up
    bool stunned;       // the struck character's stun counter is at 2
};
// Lets a failing case print its name, not its raw bytes.
std::ostream& operator<<(std::ostream& os, const StrikeCase& c) { return os << c.name; }

class StrikeTest : public PlayerTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, ActsOnTheTargetCellAndSpendsTheCard) {
    // The finger always slides one cell to the right, so the target is the neighbouring cell even
    // for a card with reach 7.
    const StrikeCase& c = GetParam();
    std::string row = "..P.......";
    // A map cell holds one letter, so for 'B' the map places the enemy and the ally is added to
    // the same cell by hand.
    row[3] = c.target == 'B' ? 'K' : c.target;
    Board(Line(row));
    if (c.target == 'B') g.world->Instantiate(Templates().Of(Objects::allied), kTarget.ToWorld());
    // The card costs 2, which is where the 98 stamina checked below comes from. Its handle is kept
    // because the card object is destroyed later.
    ObjectHandle card = GiveCard(c.weapon, c.reach, 2)->handle();
    // The score and the counters are compared as differences, so their starting values do not
    // matter.
    int score = Score();
    int medal = *c.medal ? Pref(c.medal) : 0;
    int killer = Pref("Killer");
    GameObject* target = c.target == 'A' ? AllyAt(kTarget) : EnemyAt(kTarget);
    // With nobody in the cell the handle stays empty and the checks on the struck character are
    // skipped.
    ObjectHandle struck = target ? target->handle() : ObjectHandle{};

    Gesture({1, 0});  // the action runs in the frame the finger lifts

    // The flag is already down when the gesture returns, so a strike takes no further frames.
    EXPECT_FALSE(State().prisoner.STARTACTION);
    // Zero needs its own branch: Scored(0) would still give the level's bonus, while a missed
    // strike must leave the score untouched. Striking an ally at level 1 would change it by -100 +
    // 1 = -99.
    EXPECT_EQ(Score() - score, c.score == 0 ? 0 : Scored(c.score)) << "no score call without a strike";
    if (*c.medal) {
        EXPECT_EQ(Pref(c.medal) - medal, 1);
    }
    EXPECT_EQ(Pref("Killer") - killer, c.killer ? 1 : 0);
    if (struck) {
        GameObject* still = g.world->Get(struck);
        EXPECT_EQ(still == nullptr, c.removed);
        // Whoever survives, ally or enemy, must carry an EnemyLocker, since that is where the stun
        // is counted.
        if (still) {
            auto* locker = still->GetComponent<EnemyLocker>();
            ASSERT_NE(locker, nullptr);
            EXPECT_EQ(locker->lockedTurns, c.stunned ? 2 : 0);
        }
    }
    // EnemyAt picked the enemy as the struck one, so the ally sharing its cell needs a check of
    // its own.
    if (c.target == 'B') {
        EXPECT_NE(AllyAt(kTarget), nullptr) << "only the enemy is struck";
    }
    // The explosion goes with a removal only; a stunned character and an empty cell make none.
    bool hitEffect = c.removed;
    EXPECT_EQ(CountNamed("EnemyExplosion"), hitEffect ? 1 : 0);
    EXPECT_EQ(State().prisoner.stamina, 98);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
    // The slot is empty at once, but the card object lives on for a moment; 1.1 seconds is enough
    // for it to be gone.
    g.StepSeconds(1.1);
    EXPECT_EQ(g.world->Get(card), nullptr) << "the spent card goes";
}

// The points follow the card's reach and not the distance: the gun has reach 3 and scores 3 on an
// enemy one cell away. Gun and rifle share the medal "Gunner". An ally costs 100 points and raises
// no counter, and the baton stuns either of them without scoring.
INSTANTIATE_TEST_SUITE_P(
    Player, StrikeTest,
    ::testing::Values(StrikeCase{"KnifeEnemy", CardSubject::knife, 1, 'K', true, 1, "Knifer", true, false},
                      StrikeCase{"KnifeAlly", CardSubject::knife, 1, 'A', true, -100, "", false, false},
                      StrikeCase{"KnifeNobody", CardSubject::knife, 1, '.', false, 0, "", false, false},
                      StrikeCase{"KnifeEnemyAndAlly", CardSubject::knife, 1, 'B', true, 1, "Knifer", true, false},
                      StrikeCase{"GunEnemy", CardSubject::gun, 3, 'K', true, 3, "Gunner", true, false},
                      StrikeCase{"ShotgunAlly", CardSubject::shotgun, 2, 'A', true, -100, "", false, false},
                      StrikeCase{"RifleEnemy", CardSubject::rifle, 7, 'K', true, 7, "Gunner", true, false},
                      StrikeCase{"RifleNobody", CardSubject::rifle, 7, '.', false, 0, "", false, false},
                      StrikeCase{"BatonEnemy", CardSubject::baton, 1, 'K', false, 0, "", false, true},
                      StrikeCase{"BatonAlly", CardSubject::baton, 1, 'A', false, 0, "", false, true},
                      StrikeCase{"BatonNobody", CardSubject::baton, 1, '.', false, 0, "", false, false}),
    [](const ::testing::TestParamInfo<StrikeCase>& i) { return std::string(i.param.name); });

class ThrowTest : public PlayerTest, public ::testing::WithParamInterface<CardSubject> {};

TEST_P(ThrowTest, ThrowsOntoTheTargetAndReportsTheMedal) {
    CardSubject s = GetParam();
    // Bomb and mine share this body; the flag picks the medal, the tag and the component to read.
    bool bomb = s == CardSubject::bomb;
    Board(Line("..P......."));
    GiveCard(s, 3);
    const char* medal = bomb ? "Bomber" : "Miner";
    int before = Pref(medal);
    Gesture({3, 0});  // at an empty cell: reported all the same
    EXPECT_EQ(Pref(medal) - before, 1);
    // The thrown object is looked up before another frame runs, so it still lies where it was made
    // and only its goal tells of the throw: 2 + 3 gives column 5.
    GameObject* thrown = g.world->FindWithTag(bomb ? "_Bomb" : "_Mine");
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->position(), (Vec3{2, 4, 0})) << "made at the prisoner";
    Vec3 to = bomb ? thrown->GetComponent<BombScript>()->positionToGo : thrown->GetComponent<MineScript>()->positionToGo;
    EXPECT_EQ(to, (Vec3{5, 4, 0}));
    // The action is over and the card spent while the throw is still under way.
    EXPECT_FALSE(State().prisoner.STARTACTION);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Player, ThrowTest, ::testing::Values(CardSubject::bomb, CardSubject::mine),
                         [](const ::testing::TestParamInfo<CardSubject>& i) { return std::string(CardSubjectName(i.param)); });

TEST_F(PlayerTest, SyringeTurnsAnEnemyIntoAnAlly) {
    Board(Line("..P..K...."));
    GiveCard(CardSubject::syringe, 3);
    int score = Score();
    int brainwash = Pref("Brainwash");
    Gesture({3, 0});
    g.Step();
    EXPECT_EQ(EnemyAt({5, 4}), nullptr);
    GameObject* ally = AllyAt({5, 4});
    ASSERT_NE(ally, nullptr) << g.Map();
    // The new ally hangs under the board's container, not loose in the scene.
    EXPECT_EQ(ally->parent(), g.board()->boardContainer.get());
    EXPECT_EQ(Score() - score, Scored(100));
    EXPECT_EQ(Pref("Brainwash") - brainwash, 1);
    EXPECT_EQ(CountNamed("SyringeEffect"), 1);
}

TEST_F(PlayerTest, SyringeLeavesAnAllyAlone) {
    Board(Line("..P..A...."));
    GiveCard(CardSubject::syringe, 3);
    ObjectHandle ally = AllyAt({5, 4})->handle();
    int score = Score();
    Gesture({3, 0});
    // The handle shows that this is the same ally; a look at the cell could not tell him from a
    // replacement.
    EXPECT_NE(g.world->Get(ally), nullptr);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr) << "the card is spent all the same";
}

// The two results are independent: a wall goes without leaving a trap, and an empty cell gets a
// trap though nothing was removed.
struct ShovelCase {
    const char* name;
    char target;
    bool removed;  // what stood there is gone
    bool trap;     // a trap is dug
};
std::ostream& operator<<(std::ostream& os, const ShovelCase& c) { return os << c.name; }

class ShovelTest : public PlayerTest, public ::testing::WithParamInterface<ShovelCase> {};

TEST_P(ShovelTest, DigsTheTargetCell) {
    const ShovelCase& c = GetParam();
    std::string row = "..P.......";
    row[3] = c.target;
    Board(Line(row));
    // An empty cell gives null here, which leaves the handle empty and skips the removal check.
    GameObject* before = g.At(kTarget, LayerSets::world);
    ObjectHandle dug = before ? before->handle() : ObjectHandle{};
    GiveCard(CardSubject::shovel, 1);
    Gesture({1, 0});
    if (dug) {
        EXPECT_EQ(g.world->Get(dug) == nullptr, c.removed);
    }
    g.Step();
    EXPECT_EQ(g.At(kTarget, LayerSets::trap) != nullptr, c.trap) << g.Map();
    // The effect appears and the card is spent even when the exit monitor stays.
    EXPECT_EQ(CountNamed("ShovelExplosion"), 1);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Player, ShovelTest,
                         ::testing::Values(ShovelCase{"Wall", 'W', true, false},
                                           ShovelCase{"ExitMonitorStays", 'T', false, false},
                                           ShovelCase{"OilBecomesATrap", 'o', true, true},
                                           ShovelCase{"MineBecomesATrap", 'm', true, true},
                                           ShovelCase{"EmptyCellBecomesATrap", '.', false, true}),
                         [](const ::testing::TestParamInfo<ShovelCase>& i) { return std::string(i.param.name); });

// One row: lives and stamina before the card, and the state expected once the walk is over.
struct BenefitCase {
    const char* name;
    CardSubject supply;
    int lifes;  // before
    int stamina;
    int expectLifes, expectStamina, expectInvisible;
    bool expectShield;
};
std::ostream& operator<<(std::ostream& os, const BenefitCase& c) { return os << c.name; }

class BenefitTest : public PlayerTest, public ::testing::WithParamInterface<BenefitCase> {};

// The benefit comes once, then he walks the aimed path (one cell here, card cost 1).
TEST_P(BenefitTest, GrantsOnceThenWalks) {
    const BenefitCase& c = GetParam();
    Board(Line("..P......."));
    State().prisoner.lifes = c.lifes;
    State().prisoner.stamina = c.stamina;
    GiveCard(c.supply, 1, 1);
    int benefits = 0;
    Gesture({1, 0});
    while (State().prisoner.STARTACTION) {
        // Counts the frames in which the action runs but its benefit is still to come; zero means
        // it was granted before the first look.
        benefits += State().prisoner.singleActionMade ? 0 : 1;
        g.Step();
    }
    EXPECT_EQ(benefits, 0) << "granted in the very frame the action started";
    EXPECT_EQ(PlayerCell(), (Cell{3, 4}));
    EXPECT_EQ(State().prisoner.lifes, c.expectLifes);
    EXPECT_EQ(State().prisoner.stamina, c.expectStamina);
    EXPECT_EQ(State().prisoner.invisible, c.expectInvisible);
    EXPECT_EQ(State().prisoner.shieldOn, c.expectShield);
    // The mark is cleared at the end, so the next card can grant its benefit again.
    EXPECT_FALSE(State().prisoner.singleActionMade);
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
    EXPECT_TRUE(pc().eyeCardFog->activeSelf());
}

// A heart lifts 2 lives to 3 but leaves 3 at 3. Stamina falls from 100 to 98 in every row but the
// potion's, which ends 9 higher, at 14.
INSTANTIATE_TEST_SUITE_P(Player, BenefitTest,
                         ::testing::Values(BenefitCase{"CamHides", CardSubject::cam, 3, 100, 3, 98, 3, false},
                                           BenefitCase{"HeartAtTwoLives", CardSubject::heart, 2, 100, 3, 98, 0, false},
                                           BenefitCase{"HeartAtThreeLives", CardSubject::heart, 3, 100, 3, 98, 0, false},
                                           BenefitCase{"PotionAtFive", CardSubject::potion, 3, 5, 3, 14, 0, false},
                                           BenefitCase{"Shield", CardSubject::shield, 3, 100, 3, 98, 0, true}),
                         [](const ::testing::TestParamInfo<BenefitCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerTest, JumpLandsOnlyOnTheFreeCellsOfTheCutSquare) {
    // The last row is y = 0, so the prisoner is at (0, 0), the enemy at (2, 0), the wall at (1, 1)
    // and the ally at (0, 2).
    Board({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
           "A.........", ".W........", "P.K......."});
    GiveCard(CardSubject::shoes, 2);
    g.Step();
    std::vector<Cell> shown;
    for (const ObjectRef& m : pc().jumpGrid)
        if (m->activeSelf()) shown.push_back(CellOf(m->position()));
    std::sort(shown.begin(), shown.end(), [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Reach 2 from the corner leaves a square of 3 by 3 on the board. Of its nine cells the wall's
    // and the enemy's drop out; the prisoner's own cell and the ally's stay.
    EXPECT_EQ(shown, (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 2}}));

    g.Tap({1, 1});  // the wall: nothing
    EXPECT_EQ(PlayerCell(), (Cell{0, 0}));
    EXPECT_TRUE(g.PlayerMayAim());
    g.Step();

    // Touching a marked cell is enough: he has landed before the finger lifts.
    g.TouchDown({2, 2});
    EXPECT_EQ(g.player()->position(), (Vec3{2, 2, 0}));
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
    // Only the card's cost of 1 is taken; the distance jumped adds nothing.
    EXPECT_EQ(State().prisoner.stamina, 99);
    EXPECT_EQ(CountNamed("ShovelExplosion"), 1);
    EXPECT_NE(g.gm()->ACTIVECHARACTER.get(), g.player());
    for (const ObjectRef& m : pc().jumpGrid) EXPECT_FALSE(m->activeSelf());
}

TEST_F(PlayerTest, JumpOnTheSpotSpendsTheTurn) {
    Board(Line("....P....."));
    GiveCard(CardSubject::shoes, 2);
    g.Step();
    // His own cell is a valid goal and costs the card like any other landing.
    g.Tap({4, 4});
    EXPECT_EQ(PlayerCell(), (Cell{4, 4}));
    EXPECT_EQ(g.hand()->ACTIONCARD.get(), nullptr);
    EXPECT_EQ(CountNamed("ShovelExplosion"), 1);
}

TEST_F(PlayerTest, ShieldAbsorbsOneHit) {
    Board(Line("....P....."));
    State().prisoner.shieldOn = true;
    // The first hit takes the shield, not a life, and shows no hit particles; the second finds no
    // shield and takes lives from 3 to 2.
    pc().ReceiveAttackFromEnemy("knife enemy");
    EXPECT_FALSE(State().prisoner.shieldOn);
    EXPECT_EQ(State().prisoner.lifes, 3);
    EXPECT_FALSE(pc().hitParticles->IsPlaying());
    pc().ReceiveAttackFromEnemy("knife enemy");
    EXPECT_EQ(State().prisoner.lifes, 2);
    EXPECT_TRUE(pc().hitParticles->IsPlaying());
    // The absorbed hit is logged as well.
    EXPECT_EQ(g.services.log.Count("ReceivedAttack"), 2u);
}

TEST_F(PlayerTest, HeldPrisonerShowsStarsUntilHeTouches) {
    Board(Line("....P....."));
    pc().LOCKED = true;
    g.Step();
    EXPECT_TRUE(pc().starsParticles->IsPlaying());
    g.TouchDown({4, 4});
    // The stars follow the flag when a frame runs, so a step is needed before looking.
    g.Step();
    EXPECT_FALSE(pc().LOCKED);
    EXPECT_FALSE(pc().starsParticles->IsPlaying());
}

TEST_F(PlayerTest, InvisibilityShowsTheCloak) {
    Board(Line("....P....."));
    g.Step();
    EXPECT_FALSE(pc().invisibleTovel->activeSelf());
    State().prisoner.invisible = 2;
    // The cloak is switched during a frame, not at the moment the counter is set.
    g.Step();
    EXPECT_TRUE(pc().invisibleTovel->activeSelf());
}

}  // namespace
}  // namespace zarvik::testing
