// The intro panel, the ending scene and the airships.
#include <set>

#include <gtest/gtest.h>

#include "FlowHelpers.h"
#include "flow/GameManager.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/headless/FrameDriver.h"
#include "scenes/SceneTemplates.h"
#include "ui/LastSceneController.h"
#include "ui/ZeppelinController.h"
#include "ui/ZeppelinSpawner.h"

using namespace zarvik;

namespace {
// Checks the intro panel, the ending scene and the airships by stepping a simulated game and
// reading its objects and prefs. The intro tests carry one prefs store across scene loads, which
// is how closing the panel is remembered. The Ending fixture loads its scene before looking up its
// components, and its timing test looks just before and just after a moment. The Airships fixture
// notes when each new airship appears, measured from a start time the tests set before playing.
bool IntroShown(const TestGame& g) {
    GameObject* intro = g.world->FindByName("IntroPanel");
    return intro && intro->activeInHierarchy();
}
}  // namespace

TEST(Intro, ShowsOnEveryStartUntilClosedOnce) {
    TestGame g(1, true, {}, true);
    g.Step();
    ASSERT_TRUE(IntroShown(g));
    // The scene is built anew while the prefs stay, so the stored key alone decides whether the
    // intro returns.
    g.world->LoadSceneNow("MainScene");  // a restart without closing it
    g.Step();
    ASSERT_TRUE(IntroShown(g));
    EXPECT_FALSE(g.prefs.HasKey("Intro"));

    g.TapButton(ButtonNamed(g, "close-intro"));
    // Closing removes the panel altogether, where hiding it would leave an object to be found by
    // name.
    EXPECT_EQ(g.world->FindByName("IntroPanel"), nullptr);
    EXPECT_EQ(g.prefs.GetInt("Intro"), 1);

    g.world->LoadSceneNow("MainScene");
    // Asked before any step, so that an intro flashing up for a single frame would be caught.
    EXPECT_FALSE(IntroShown(g)) << "hidden from the moment the scene is built";
    g.Step();
    EXPECT_EQ(g.world->FindByName("IntroPanel"), nullptr);
}

// The intro is drawn over the whole menu: a tap on the picture where a menu button lies beneath
// reaches nothing (no game started under it, no panel opened that would then cover its CLOSE).
TEST(Intro, TakesTheTapsMeantForTheMenuUnderIt) {
    for (const char* under : {"start", "daily", "history", "settings", "records"}) {
        SCOPED_TRACE(under);
        // A new game for each button, so a panel opened by one tap can't spoil the check of the
        // next.
        TestGame g(1, true, {}, true);
        g.Step();
        ASSERT_TRUE(IntroShown(g));
        const Button& b = ButtonNamed(g, under);
        // The button itself is live, so if the tap below does nothing, it is the intro on top that
        // took it.
        ASSERT_TRUE(GameQueries::Tappable(&b));
        // Near its left end: RECORDS lies partly under the intro's own CLOSE.
        const Vec3 at = g.world->camera.ScreenToWorldPoint({b.rect.x + b.rect.w * 0.15f, b.rect.cy()});
        // The tap goes to a point on the screen rather than to the button, since what lies on top
        // at that point is the question.
        g.Tap({at.x, at.y});
        // A second's worth of frames, so a game or panel that did start would have shown itself.
        g.Step(60);
        EXPECT_EQ(GameQueries::Screen(*g.world), "intro");

        g.TapButton(ButtonNamed(g, "close-intro"));
        g.Step(2);
        EXPECT_EQ(g.world->FindByName("IntroPanel"), nullptr) << "the intro's CLOSE did not close it";
        EXPECT_EQ(GameQueries::Screen(*g.world), "menu");
        for (const char* panel : {"close-history", "close-settings", "close-records"})
            EXPECT_FALSE(GameQueries::Tappable(GameQueries::FindButton(*g.world, panel))) << panel << " is open";
    }
}

namespace {
// The two pointers belong to the ending scene and must not be used once another scene is loaded,
// as the restart does.
class Ending : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the scene loads, so the restart has a saved game to forget.
        g.prefs.SetInt("SavedGame", 1);
        g.world->LoadSceneNow("LastScene");
        ending = Find<LastSceneController>(g, "Ending");
        ASSERT_NE(ending, nullptr);
        tilt = Find<Animator>(g, "MainCamera");
        ASSERT_NE(tilt, nullptr);
    }
    TestGame g;
    LastSceneController* ending = nullptr;
    Animator* tilt = nullptr;
};
}  // namespace

// The looks fall at 1.9, 2.1 and 4.1 seconds: before the bomb, just after it, and once the music
// has taken over the same audio source.
TEST_F(Ending, TheCameraTiltsAsTheBombGoesOffThenTheMusicStarts) {
    g.StepSeconds(1.9);
    EXPECT_EQ(tilt->triggerCount("Tilt"), 0);
    EXPECT_FALSE(ending->bomb->activeSelf());
    g.StepSeconds(0.2);
    EXPECT_EQ(tilt->triggerCount("Tilt"), 1);
    EXPECT_TRUE(ending->bomb->activeSelf());
    EXPECT_EQ(ending->planeSource->clip.name, "bomb");
    EXPECT_TRUE(ending->planeSource->IsPlaying());
    g.StepSeconds(2.0);
    EXPECT_EQ(ending->planeSource->clip.name, "endingMusic");
    EXPECT_TRUE(ending->planeSource->IsPlaying());
    // Still 1: the tilt must not repeat when the sound changes.
    EXPECT_EQ(tilt->triggerCount("Tilt"), 1);
}

TEST_F(Ending, RestartUnlocksTheEndlessModeWithNoGameToContinue) {
    g.Step();
    g.TapButton(ButtonNamed(g, "restart"));
    EXPECT_EQ(g.world->sceneName(), "MainScene");
    EXPECT_EQ(g.prefs.GetInt("Infinite"), 1);
    EXPECT_FALSE(g.prefs.HasKey("SavedGame"));
    // The manager is looked up anew, because the restart has replaced the scene.
    ASSERT_NE(g.gm(), nullptr);
    EXPECT_TRUE(g.gm()->INFINITE);
    EXPECT_FALSE(g.gm()->gameSavedToLoad);
}

namespace {
class Airships : public ::testing::Test {
  protected:
    void SetUp() override {
        spawner = Find<ZeppelinSpawner>(g, "ZeppelinSpawner");
        ASSERT_NE(spawner, nullptr);
    }
    double Now() const { return g.world->time().time; }
    // Steps for `seconds`, noting the time each new airship first appears.
    void Play(double seconds) {
        // Seconds become frames at 60 a second, and the added half rounds to the nearest: 95 gives
        // 5700. Plain truncation could lose a frame to a product lying just under a whole number.
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            g.Step();
            for (GameObject* z : ObjectsNamed(g, "Zeppelin"))
                if (seen.insert(z->handle().serial).second) spawnTimes.push_back(Now() - start);
        }
    }
    TestGame g;
    ZeppelinSpawner* spawner = nullptr;
    std::set<uint64_t> seen;
    std::vector<double> spawnTimes;
    // Set this to Now() after loading the board and before Play, or the times noted will include
    // what went before.
    double start = 0;
};
// The unit of tolerance: a spawn lands on a frame, so it can miss the exact second slightly.
constexpr double kFrame = FrameDriver::kFrameSeconds;
}  // namespace

TEST_F(Airships, OneEveryThirtySecondsOfUninterruptedPlay) {
    ASSERT_EQ(spawner->secToSpawn, 30);
    g.LoadBoard(Board({"P........."}));
    start = Now();
    // 95 seconds hold the spawns at 30, 60 and 90 but stop short of a fourth at 120.
    Play(95);
    ASSERT_EQ(spawnTimes.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(spawnTimes[i], 30.0 * static_cast<double>(i + 1), 2 * kFrame);
}

TEST_F(Airships, APauseDropsTheTimeGatheredSoFar) {
    g.LoadBoard(Board({"P........."}));
    start = Now();
    // Were these 25 seconds kept, an airship would come 5 seconds after resuming. The 29 seconds
    // without one below rule that out, and the 2 after them carry the clock past a full 30.
    Play(25);
    g.TapButton(ButtonNamed(g, "pause"));
    ASSERT_TRUE(g.gm()->GAMEPAUSED);
    EXPECT_FALSE(spawner->timerOn());
    Play(10);
    g.TapButton(ButtonNamed(g, "start"));  // resume
    ASSERT_FALSE(g.gm()->GAMEPAUSED);
    double resumed = Now() - start;
    Play(29);
    EXPECT_TRUE(spawnTimes.empty());
    Play(2);
    ASSERT_EQ(spawnTimes.size(), 1u);
    EXPECT_NEAR(spawnTimes[0], resumed + 30.0, 2 * kFrame);
}

TEST_F(Airships, NoneInTheMenuOrTheTutorial) {
    // Longer than the 30 seconds between airships, so a timer wrongly running in the menu would
    // have produced one.
    Play(40);
    EXPECT_TRUE(spawnTimes.empty());
    g.LoadBoard(Board({"P........."}), 0);
    g.gm()->SHOWTUTORIAL = true;
    Play(40);
    EXPECT_TRUE(spawnTimes.empty());
}

TEST_F(Airships, ComeInFromEitherSideMirroredOnTheLeftAndLeaveTheGameDrawsAlone) {
    struct Case {
        float x;
        float scale;
        // 5.0 and 5.5 lie on either side of the point where the direction flips, and the spawner's
        // own two ends follow. Starting on the left means mirrored (-1) and moving right (+1).
        float direction;
    } cases[] = {{5.0f, -1.0f, 1.0f},
                 {5.5f, 1.0f, -1.0f},
                 {spawner->xMin, -1.0f, 1.0f},
                 {spawner->xMax, 1.0f, -1.0f}};
    // The game's random stream is counted before any airship is made. A draw taken from it for
    // looks would change how a seeded game plays out.
    uint64_t gameDraws = g.services.random.draws();
    for (const Case& c : cases) {
        GameObject& z = g.world->Instantiate(Templates().zeppelin, {c.x, 7.8f, 0});
        // The reference turns false once the airship is destroyed, so its end can be checked
        // without touching z, which is dangling by then.
        ObjectRef ref(&z);
        auto* ctl = z.GetComponent<ZeppelinController>();
        g.Step(60);
        EXPECT_FLOAT_EQ(z.transform.localScale.x, c.scale) << "x " << c.x;
        EXPECT_FLOAT_EQ(ctl->banner->gameObject().transform.localScale.x, c.scale);
        // 60 frames are one second, so the distance covered equals the speed, with the sign of the
        // direction.
        EXPECT_NEAR(z.position().x - c.x, c.direction * ctl->speed, 0.05f) << "x " << c.x;
        EXPECT_FLOAT_EQ(z.position().y, 7.8f) << "it moves only horizontally";
        EXPECT_FALSE(ctl->banner->text.empty());
        g.StepSeconds(ctl->duration);
        EXPECT_FALSE(ref) << "gone after its duration";
    }
    EXPECT_EQ(g.services.random.draws(), gameDraws);
    EXPECT_GT(g.services.cosmeticRandom.draws(), 0u);
}

TEST_F(Airships, TheSpawnerDrawsItsSideFromTheLooksStream) {
    g.LoadBoard(Board({"P........."}));
    g.Step();
    // Both counts are taken after the board is loaded, so draws made while loading don't enter the
    // comparison.
    uint64_t gameDraws = g.services.random.draws();
    uint64_t looks = g.services.cosmeticRandom.draws();
    start = Now();
    Play(31);
    ASSERT_EQ(spawnTimes.size(), 1u);
    EXPECT_EQ(g.services.random.draws(), gameDraws);
    EXPECT_EQ(g.services.cosmeticRandom.draws(), looks + 2)
        << "one draw for the side, one for the phrase";
    float x = spawner->zeppelinPosition().x;
    // Which side comes up is left to chance, so either end passes. A point in between does not.
    EXPECT_TRUE(x == spawner->xMin || x == spawner->xMax);
}
