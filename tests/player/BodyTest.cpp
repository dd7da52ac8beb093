/*
 * Checks what the player sees of the prisoner: facing, weapon in hand, aim pose, muzzle flash,
 * marker pictures and animation triggers. Touches and card changes alter the game state, and the
 * body and its animator pick that up as frames run, which is why the tests step once or twice
 * before looking.
 */
#include "core/GameState.h"
#include "platform/SpriteRenderer.h"
#include "player/BodyController.h"
#include "player/CursorController.h"
#include "player/PlayerFixture.h"

namespace zarvik::testing {
namespace {

// Looks the body up by name on each call, so no pointer is kept between frames. The scene must
// hold an object of that name, since the result is dereferenced.
GameObject& Body(TestGame& g) { return *g.world->FindByName("PrisonerBody"); }

// Facing is the sign of the x scale: 1 to the right, -1 to the left. After the walk left to x 2,
// each frame of the walk up must keep -1, and only the next walk to the right turns him back.
TEST_F(PlayerTest, BodyKeepsTheLastHorizontalFacingOnAVerticalWalk) {
    Board(Line("....P....."));
    EXPECT_EQ(Body(g).transform.localScale.x, 1.0f);
    Gesture({-2, 0});
    g.Step();
    EXPECT_EQ(Body(g).transform.localScale.x, -1.0f);
    ASSERT_TRUE(FinishAction());
    ASSERT_TRUE(g.UntilPlayerTurn());
    Gesture({0, 3});
    while (State().prisoner.STARTACTION) {
        g.Step();
        EXPECT_EQ(Body(g).transform.localScale.x, -1.0f);
    }
    g.Step();
    EXPECT_EQ(Body(g).position(), (Vec3{2, 7, 0})) << "the body goes with him";
    ASSERT_TRUE(g.UntilPlayerTurn());
    Gesture({2, 0});
    g.Step();
    EXPECT_EQ(Body(g).transform.localScale.x, 1.0f);
}

// The picture follows the card slot in both directions, when it is filled and when it is reset,
// without any touch.
TEST_F(PlayerTest, WeaponInHandFollowsTheSelectedCardBeforeAnyGesture) {
    Board(Line("....P....."));
    auto* body = Body(g).GetComponent<BodyController>();
    SpriteRenderer* gun = body->gunRend.get();
    ASSERT_NE(gun, nullptr);
    g.Step();
    EXPECT_EQ(gun->sprite, "");
    GiveCard(CardSubject::shotgun, 2);
    g.Step(2);
    EXPECT_EQ(gun->sprite, "weapon_shotgun");
    g.hand()->ACTIONCARD.Reset();
    g.Step(2);
    EXPECT_EQ(gun->sprite, "");
}

TEST_F(PlayerTest, AimPoseWhileAWeaponAimIsOnScreen) {
    Board(Line("....P....."));
    GiveCard(CardSubject::gun, 3);
    Animator* anim = Body(g).GetComponent<Animator>();
    Hold({2, 0});
    g.Step();
    EXPECT_TRUE(anim->GetBool("Aim"));
    // Lifted at the aimed cell, x 4 + 2, which ends the aim and with it the pose.
    g.TouchUp({6, 4});
    g.Step();
    EXPECT_FALSE(anim->GetBool("Aim"));
}

struct FlashCase {
    CardSubject subject;
    int flashes;
};

class MuzzleFlashTest : public PlayerTest, public ::testing::WithParamInterface<FlashCase> {};

// Each card makes the same one-cell gesture, and two frames give the flash time to appear. The
// shoot flag must be down by then, so that one gesture gives one flash.
TEST_P(MuzzleFlashTest, OncePerWeaponGestureAwayFromHisCell) {
    Board(Line("....P....."));
    GiveCard(GetParam().subject, 1);
    Gesture({1, 0});
    g.Step(2);
    EXPECT_EQ(CountNamed("MuzzleFlash"), GetParam().flashes);
    EXPECT_FALSE(State().prisoner.shoot);
}

// Thrown mines and bombs flash like the weapons; the syringe, shovel and potion do not.
INSTANTIATE_TEST_SUITE_P(Player, MuzzleFlashTest,
                         ::testing::Values(FlashCase{CardSubject::knife, 1}, FlashCase{CardSubject::baton, 1},
                                           FlashCase{CardSubject::gun, 1}, FlashCase{CardSubject::shotgun, 1},
                                           FlashCase{CardSubject::rifle, 1}, FlashCase{CardSubject::mine, 1},
                                           FlashCase{CardSubject::bomb, 1}, FlashCase{CardSubject::syringe, 0},
                                           FlashCase{CardSubject::shovel, 0}, FlashCase{CardSubject::potion, 0}),
                         [](const ::testing::TestParamInfo<FlashCase>& i) {
                             return std::string(CardSubjectName(i.param.subject));
                         });

TEST_F(PlayerTest, MarkersTakeThePictureOfTheAction) {
    Board(Line("....P....."));
    GiveCard(CardSubject::syringe, 2);
    Hold({2, 0});
    int shown = 0;
    for (const ObjectRef& m : pc().cursors) {
        // Hidden markers are skipped, as their picture does not matter; the count afterwards makes
        // sure the loop really saw the two shown ones.
        if (!m->activeSelf()) continue;
        ++shown;
        EXPECT_EQ(m->GetComponent<SpriteRenderer>()->sprite, "cursor_syringe");
    }
    EXPECT_EQ(shown, 2);
}

// Both calls come before the counts, so a count of 1 each also shows that neither call sets off
// the other's trigger.
TEST_F(PlayerTest, DieAndSurrendPlayTheirAnimations) {
    Board(Line("....P....."));
    Animator* anim = Body(g).GetComponent<Animator>();
    pc().Die();
    pc().Surrend();
    EXPECT_EQ(anim->triggerCount("Die"), 1);
    EXPECT_EQ(anim->triggerCount("Surrend"), 1);
}

TEST_F(PlayerTest, ArrivalTiltsTheCamera) {
    Animator* cam = g.world->FindByName("MainCamera")->GetComponent<Animator>();
    // Counted as a difference, since loading the scene may already have tilted the camera. The
    // board is loaded directly because only the arrival matters here, not the turn.
    int before = cam->triggerCount("Tilt");
    g.LoadBoard(Line("....P....."));
    EXPECT_EQ(cam->triggerCount("Tilt"), before + 1);
    EXPECT_EQ(State().prisoner.playerStartPos, (Cell{4, 4}));
}

}  // namespace
}  // namespace zarvik::testing
