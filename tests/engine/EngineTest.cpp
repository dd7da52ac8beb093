#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/Cell.h"
#include "core/CellQuery.h"
#include "core/Outlet.h"
#include "core/Singleton.h"
#include "harness/FileSizeLimit.h"
#include "platform/Animator.h"
#include "platform/AtomicFile.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/ComponentRef.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"

using namespace zarvik;

namespace {
constexpr float kFrame = FrameDriver::kFrameSeconds;

struct Bare {
    PrefStore prefs;
    Services services{prefs, 7};
    World world{services};
};

// Records the hooks it sees, in order.
struct Probe : Component {
    std::vector<std::string>* seen = nullptr;
    explicit Probe(std::vector<std::string>* s) : seen(s) {}
    void Awake() override { seen->push_back("Awake"); }
    void OnEnable() override { seen->push_back("OnEnable"); }
    void OnDisable() override { seen->push_back("OnDisable"); }
    void Start() override { seen->push_back("Start"); }
    void Update() override { seen->push_back("Update"); }
    void OnDestroy() override { seen->push_back("OnDestroy"); }
};

struct Counter : Component {
    int calls = 0;
    void Ping() { ++calls; }
    void Schedule(float s) { ZK_INVOKE(Ping, s); }
};

struct Toucher : Component {
    std::vector<std::string> others;
    void OnTriggerStay(GameObject& other) override { others.push_back(other.name()); }
};

GameObject& Piece(World& w, const char* name, const char* tag, int layer, Vec3 at) {
    GameObject& o = w.CreateObject(name, at);
    o.tag = tag;
    o.layer = layer;
    o.collider = Collider::Circle(0.3f);
    return o;
}
}  // namespace

TEST(Engine, CreationRunsAwakeAndOnEnableInsideTheCallAndStartBeforeTheFirstUpdate) {
    std::vector<std::string> seen;  // outlives the world, whose end destroys the probe
    Bare b;
    Template t{"probe", [&](GameObject& o) { o.AddComponent<Probe>(&seen); }};
    GameObject& o = b.world.Instantiate(t, {1, 2, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_EQ(o.position(), (Vec3{1, 2, 0}));
    b.world.Step(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update"}));
    o.SetActive(false);
    b.world.Step(kFrame);
    EXPECT_EQ(seen.back(), "OnDisable");
    b.world.Destroy(o.handle());
    b.world.Step(kFrame);
    EXPECT_EQ(seen.back(), "OnDestroy");
}

TEST(Engine, AnInactiveTemplateWakesWhenFirstSwitchedOn) {
    std::vector<std::string> seen;  // outlives the world, whose end destroys the probe
    Bare b;
    Template t{"probe", [&](GameObject& o) { o.AddComponent<Probe>(&seen); }};
    GameObject& o = b.world.InstantiateInactive(t, {});
    b.world.Step(kFrame);
    EXPECT_TRUE(seen.empty());
    o.SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(Engine, ADestroyedObjectStaysVisibleUntilTheFrameEndsAndReadsAsNoneAfter) {
    Bare b;
    GameObject& wall = Piece(b.world, "wall", "_Wall", 9, {3, 4, 0});
    ObjectRef ref(&wall);
    b.world.Destroy(wall.handle());
    EXPECT_EQ(b.world.FindWithTag("_Wall"), &wall);
    EXPECT_EQ(CellQuery({3, 4}, LayerMask{9}), &wall);
    EXPECT_TRUE(ref);
    b.world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(b.world.FindWithTag("_Wall"), nullptr);
    EXPECT_EQ(CellQuery({3, 4}, LayerMask{9}), nullptr);
}

TEST(Engine, DestroyingAParentTakesItsChildren) {
    Bare b;
    GameObject& parent = b.world.CreateObject("container");
    GameObject& child = Piece(b.world, "card", "_Card", 13, {1, 1, 0});
    child.SetParent(parent.handle());
    ObjectRef c(&child);
    b.world.Destroy(parent.handle());
    b.world.Step(kFrame);
    EXPECT_FALSE(c);
}

TEST(Engine, ADelayedDestructionTakesEffectAfterItsTime) {
    Bare b;
    GameObject& bomb = Piece(b.world, "bomb", "_Bomb", 18, {0, 0, 0});
    ObjectRef ref(&bomb);
    b.world.Destroy(bomb.handle(), 0.5f);
    for (int i = 0; i < 29; ++i) b.world.Step(kFrame);
    EXPECT_TRUE(ref);
    b.world.Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST(Engine, SwitchedOffObjectsAreNotFoundByTagOrQuery) {
    Bare b;
    GameObject& parent = b.world.CreateObject("board");
    GameObject& e = Piece(b.world, "enemy", "_Enemy", 11, {5, 5, 0});
    e.SetParent(parent.handle());
    parent.SetActive(false);
    EXPECT_EQ(b.world.FindWithTag("_Enemy"), nullptr);
    EXPECT_EQ(CellQuery({5, 5}, LayerMask{11}), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(b.world.FindAllWithTag("_Enemy").size(), 1u);
}

TEST(Engine, HalvesRoundToTheEvenCell) {
    struct Case {
        float v;
        int cell;
    };
    for (Case c : {Case{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {0.49f, 0}, {0.51f, 1}, {8.5f, 8}, {9.5f, 10}, {-1.5f, -2}})
        EXPECT_EQ(RoundToCell(c.v), c.cell) << c.v;
    EXPECT_EQ(CellOf(Vec3{4.5f, 5.5f, 0}), (Cell{4, 6}));
}

TEST(Engine, DelayedCallsFireOnceAtTheirTimeAndDieWithTheirObject) {
    Bare b;
    GameObject& o = b.world.CreateObject("c");
    Counter& c = o.AddComponent<Counter>();
    c.Schedule(0.3f);
    EXPECT_TRUE(c.IsInvoking("Ping"));
    for (int i = 0; i < 17; ++i) b.world.Step(kFrame);
    EXPECT_EQ(c.calls, 0);
    b.world.Step(kFrame);  // 18 frames of 1/60 s = 0.3 s
    EXPECT_EQ(c.calls, 1);
    for (int i = 0; i < 60; ++i) b.world.Step(kFrame);
    EXPECT_EQ(c.calls, 1);

    GameObject& o2 = b.world.CreateObject("gone");
    Counter& c2 = o2.AddComponent<Counter>();
    c2.Schedule(0.1f);
    b.world.Destroy(o2.handle());
    b.world.Step(kFrame);
    EXPECT_TRUE(b.world.pendingCalls().empty());
}

TEST(Engine, CellQuerySeesWhatRestsOnTheCellAndPointQueryHitsTheFloor) {
    Bare b;
    Piece(b.world, "enemy", "_Enemy", 11, {3, 3, 0});
    GameObject& floor = b.world.CreateObject("floor", {4.5f, 4.5f, 0});
    floor.layer = 8;
    floor.collider = Collider::Box({10, 10});
    EXPECT_NE(CellQuery({3, 3}, LayerMask{11}), nullptr);
    EXPECT_EQ(CellQuery({4, 3}, LayerMask{11}), nullptr);  // a neighbour never sees it
    EXPECT_EQ(CellQuery({3, 3}, LayerMask{9}), nullptr);   // another layer set
    EXPECT_EQ(b.world.OverlapPoint({9.4f, 0}, LayerMask{8}), &floor);
    EXPECT_EQ(b.world.OverlapPoint({9.6f, 0}, LayerMask{8}), nullptr);
    // A walker between two cells is seen from a centre only while its body overlaps the query circle.
    GameObject& walker = Piece(b.world, "walker", "_Enemy", 11, {6.4f, 6, 0});
    EXPECT_EQ(CellQuery({6, 6}, LayerMask{11}), &walker);
    EXPECT_EQ(CellQuery({7, 6}, LayerMask{11}), nullptr);
    walker.SetPosition({6.6f, 6, 0});
    EXPECT_EQ(CellQuery({6, 6}, LayerMask{11}), nullptr);
    EXPECT_EQ(CellQuery({7, 6}, LayerMask{11}), &walker);
}

TEST(Engine, ContactsAreReportedBetweenTriggersAndBodiesEachFrame) {
    Bare b;
    GameObject& card = b.world.CreateObject("card", {2, 2, 0});
    card.collider = Collider::Box({0.8f, 0.8f}, true);
    Toucher& t = card.AddComponent<Toucher>();
    GameObject& prisoner = b.world.CreateObject("prisoner", {3, 2, 0});
    prisoner.collider = Collider::Circle(0.3f);
    prisoner.body = true;
    Toucher& p = prisoner.AddComponent<Toucher>();
    b.world.Step(kFrame);
    EXPECT_TRUE(t.others.empty());
    prisoner.SetPosition({2, 2, 0});
    b.world.Step(kFrame);
    b.world.Step(kFrame);
    EXPECT_EQ(t.others, (std::vector<std::string>{"prisoner", "prisoner"}));
    EXPECT_EQ(p.others, (std::vector<std::string>{"card", "card"}));

    // What is a body and what a trigger is followed from frame to frame.
    prisoner.body = false;
    b.world.Step(kFrame);
    EXPECT_EQ(t.others.size(), 2u);
    prisoner.body = true;
    card.collider = Collider::Box({0.8f, 0.8f}, false);
    b.world.Step(kFrame);
    EXPECT_EQ(t.others.size(), 2u);
    card.collider = Collider::Box({0.8f, 0.8f}, true);
    b.world.Step(kFrame);
    EXPECT_EQ(t.others.size(), 3u);
}

namespace {
// Sends whatever touches it to another place at once, within the same contact pass.
struct Sender : Component {
    Vec3 to;
    void OnTriggerStay(GameObject& other) override { other.SetPosition(to); }
};
}  // namespace

// Contacts are found by the shapes wherever the pieces stand at that moment of the pass: at the
// very edge of a box, on a trigger the board-wide floor covers, and after a report moved a body.
TEST(Engine, ContactsFollowPiecesMovedDuringTheContactPass) {
    Bare b;
    GameObject& sender = b.world.CreateObject("sender", {2, 2, 0});
    sender.collider = Collider::Box({0.8f, 0.8f}, true);
    sender.AddComponent<Sender>().to = {6, 6, 0};
    GameObject& far = b.world.CreateObject("far", {6, 6, 0});
    far.collider = Collider::Circle(0.2f, true);
    Toucher& farSeen = far.AddComponent<Toucher>();
    GameObject& floor = b.world.CreateObject("floor", {4.5f, 4.5f, 0});
    floor.collider = Collider::Box({10, 10}, true);
    Toucher& floorSeen = floor.AddComponent<Toucher>();
    GameObject& body = b.world.CreateObject("body", {2.69f, 2, 0});  // 0.29 from the box's side
    body.collider = Collider::Circle(0.3f);
    body.body = true;
    b.world.Step(kFrame);
    EXPECT_EQ(body.position(), (Vec3{6, 6, 0})) << "the box's edge counts";
    EXPECT_EQ(farSeen.others, (std::vector<std::string>{"body"})) << "seen where the report sent it";
    EXPECT_EQ(floorSeen.others, (std::vector<std::string>{"body"}));
    body.SetPosition({2.71f, 2, 0});  // 0.31 from the side: apart
    b.world.Step(kFrame);
    EXPECT_EQ(body.position(), (Vec3{2.71f, 2, 0}));
    EXPECT_EQ(farSeen.others.size(), 1u);
    EXPECT_EQ(floorSeen.others.size(), 2u);
}

TEST(Engine, AnimatorTakesTriggersAndFiresClipEventsInOrder) {
    Bare b;
    GameObject& o = b.world.CreateObject("card");
    Animator& a = o.AddComponent<Animator>();
    std::vector<std::string> calls;
    a.AddState("Idle");
    a.AddState("Reveal", 0.5f, false, "Shown");
    a.AddState("Shown");
    a.AddTriggerTransition("Idle", "ShowCard", "Reveal");
    a.AddEvent("Reveal", 0.0f, "Back", [&] { calls.push_back("Back"); });
    a.AddEvent("Reveal", 0.25f, "Make", [&] { calls.push_back("Make"); });
    a.AddEvent("Reveal", 0.5f, "Take", [&] { calls.push_back("Take"); });
    b.world.Step(kFrame);
    EXPECT_TRUE(calls.empty());
    a.SetTrigger("ShowCard");
    b.world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"Back"}));
    for (int i = 0; i < 40; ++i) b.world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"Back", "Make", "Take"}));
    EXPECT_EQ(a.currentState(), "Shown");
    EXPECT_FALSE(a.IsTriggerSet("ShowCard"));
}

// The animator finds its current state once per change: states and transitions added later, a
// bool transition and a state played before it exists all still count.
TEST(Engine, AnimatorSeesStatesAndTransitionsAddedAfterItsFirstFrames) {
    Bare b;
    GameObject& o = b.world.CreateObject("prisoner");
    Animator& a = o.AddComponent<Animator>();
    std::vector<std::string> calls;
    a.AddState("Idle");
    b.world.Step(kFrame);
    a.Play("Walk");  // no such state yet: nothing plays
    b.world.Step(kFrame);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
    a.AddState("Walk", 0.5f, true);
    a.AddEvent("Walk", 0.0f, "Step", [&] { calls.push_back("Step"); });
    b.world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"Step"}));
    EXPECT_LT(a.normalizedTime(), 1.0f);
    a.AddBoolTransition("Walk", "Stunned", true, "Idle");
    b.world.Step(kFrame);
    EXPECT_EQ(a.currentState(), "Walk");
    a.SetBool("Stunned", true);
    b.world.Step(kFrame);
    EXPECT_EQ(a.currentState(), "Idle");
    a.AddTriggerTransition("", "Die", "Dead");
    a.AddState("Dead", 1.0f);
    a.AddEvent("Dead", 0.0f, "Fall", [&] { calls.push_back("Fall"); });
    a.SetTrigger("Die");
    b.world.Step(kFrame);
    EXPECT_EQ(a.currentState(), "Dead");
    EXPECT_EQ(calls, (std::vector<std::string>{"Step", "Fall"}));
}

TEST(Engine, AudioSourcePlaysForItsClipLength) {
    Bare b;
    GameObject& o = b.world.CreateObject("audio");
    AudioSource& s = o.AddComponent<AudioSource>(SoundClip{"gun", 0.5f, false, false});
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    for (int i = 0; i < 29; ++i) b.world.Step(kFrame);
    EXPECT_TRUE(s.IsPlaying());
    b.world.Step(kFrame);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
}

TEST(Engine, AButtonClicksOnATouchThatBeginsAndEndsOnItWhileInteractive) {
    Bare b;
    GameObject& o = b.world.CreateObject("start");
    Button& btn = o.AddComponent<Button>("START", UiRect{100, 100, 100, 50});
    int clicks = 0;
    btn.AddListener([&] { ++clicks; });
    auto touch = [&](TouchPhase ph, float x, float y) {
        b.world.input.touchCount = 1;
        b.world.input.touches[0] = Touch{ph, {x, y}};
        b.world.Step(kFrame);
        b.world.input.Clear();
    };
    touch(TouchPhase::Began, 150, 120);
    touch(TouchPhase::Ended, 150, 120);
    EXPECT_EQ(clicks, 1);
    touch(TouchPhase::Began, 150, 120);
    touch(TouchPhase::Ended, 400, 400);  // lifted elsewhere
    EXPECT_EQ(clicks, 1);
    btn.interactable = false;
    touch(TouchPhase::Began, 150, 120);
    touch(TouchPhase::Ended, 150, 120);
    EXPECT_EQ(clicks, 1);
}

TEST(Engine, CameraMapsScreenPointsToTheBoardAndBack) {
    Camera cam;
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{9, 9, 0}, Vec3{4.5f, -2.4f, 0}}) {
        Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
    }
    // The board fills the width of the portrait screen.
    EXPECT_NEAR(cam.WorldToScreenPoint({-0.5f, 0, 0}).x, 0.0f, 1e-3);
    EXPECT_NEAR(cam.WorldToScreenPoint({9.5f, 0, 0}).x, 540.0f, 1e-3);
}

TEST(Random, TheSeededSequenceIsPinned) {
    Random r(42);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.Range(0, 99));
    Random again(42);
    for (int v : got) EXPECT_EQ(again.Range(0, 99), v);
    // Pinned: a change of generator would shift every replay and stored expectation.
    EXPECT_EQ(got, (std::vector<int>{80, 69, 73, 18, 73, 69, 83, 17}));
}

TEST(Random, RangeIncludesBothEndsAndInjectedDrawsComeFirst) {
    Random r(3);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(1, 2);
        ASSERT_TRUE(v == 1 || v == 2);
        low |= v == 1;
        high |= v == 2;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(r.Range(5, 5), 5);
    r.Inject({7, 0});
    EXPECT_EQ(r.Range(0, 99), 7);
    EXPECT_EQ(r.Range(0, 3), 0);
    EXPECT_EQ(r.injectedLeft(), 0u);
}

class PrefStoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zarvik-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

std::string TextOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ino_t InodeOf(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool AnyTemporary(const std::filesystem::path& dir) {
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".tmp") return true;
    return false;
}

TEST_F(PrefStoreFile, SurvivesARestart) {
    {
        PrefStore p(dir / "prefs.txt", false);
        p.SetInt("BestScore", 120);
        p.SetInt("SavedGame", 1);
        p.SetInt("Custom", -3);  // not one of the game's keys: any integer
        p.DeleteKey("SavedGame");
    }
    PrefStore again(dir / "prefs.txt", false);
    EXPECT_EQ(again.GetInt("BestScore"), 120);
    EXPECT_EQ(again.GetInt("Custom"), -3);
    EXPECT_FALSE(again.HasKey("SavedGame"));
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_FALSE(AnyTemporary(dir));
}

// What remembers a value read of a store asks again only when the store's changes moved: on
// every value that comes, changes or goes, never on a set that changes nothing, and never to a
// number another store has had.
TEST(PrefStoreChanges, MoveOnEveryChangeAndOnlyThen) {
    PrefStore a, b;
    EXPECT_NE(a.changes(), b.changes());
    uint64_t seen = a.changes();
    auto moved = [&] {
        const bool m = a.changes() != seen;
        seen = a.changes();
        return m;
    };
    a.SetInt("MusicOn", 0);
    EXPECT_TRUE(moved());
    a.SetInt("MusicOn", 0);
    EXPECT_FALSE(moved());
    a.SetInt("MusicOn", 1);
    EXPECT_TRUE(moved());
    a.DeleteKey("Absent");
    EXPECT_FALSE(moved());
    a.DeleteKey("MusicOn");
    EXPECT_TRUE(moved());
    b.SetInt("MusicOn", 1);
    EXPECT_NE(a.changes(), b.changes());
}

// A damaged line costs that line only: the best score, the tutorial's and the intro's marks
// and the saved game's key survive a neighbour that does not read.
// The keys these cases read, registered as their owners in the game register them; the engine
// knows no key of its own.
const PrefKeys::Owner kCaseKeys{{"BestScore", 0, 0, INT32_MAX}, {"Killer", 0, 0, INT32_MAX}, {"ThreatPreview", 1, 0, 1},
                                {"AnimationSpeed", 1, 1, 4},    {"Intro", 0, 0, 1},          {"MusicOn", 1}};

TEST_F(PrefStoreFile, AnAbsentKeyReadsAsItsOwnersDefaultAndAnUnknownOneTakesAnyInteger) {
    PrefStore p;
    EXPECT_EQ(p.GetInt("ThreatPreview"), 1);
    EXPECT_EQ(p.GetInt("ThreatPreview", 0), 0);  // the caller's own fallback first
    EXPECT_EQ(p.GetInt("Unregistered"), 0);
    EXPECT_FALSE(PrefStore::RangeOf("MusicOn"));  // registered, any integer
    EXPECT_FALSE(PrefStore::RangeOf("Unregistered"));
    ASSERT_TRUE(PrefStore::RangeOf("AnimationSpeed"));
    EXPECT_EQ(PrefStore::RangeOf("AnimationSpeed")->max, 4);
}

TEST_F(PrefStoreFile, ADamagedLineIsDroppedAndEveryOtherKeyKept) {
    struct Case {
        const char* text;
        PrefStore::Values kept;
        size_t dropped;
    };
    const Case cases[] = {
        {"BestScore=500\nKnifer=zero\nIntro=1\nSavedGame=1\nTutorialDone=1\n",
         {{"BestScore", 500}, {"Intro", 1}, {"SavedGame", 1}, {"TutorialDone", 1}}, 1},
        {"BestScore=99999999999\nMusicOn=1\n", {{"MusicOn", 1}}, 1},
        {"=4\ngarbage\nFxOn=0\n", {{"FxOn", 0}}, 2},
        {"Custom=1\nCustom=2\n", {{"Custom", 1}}, 1},
        {"Key=1x\r\nIntro=1\r\n", {{"Intro", 1}}, 1},
        // Out of its key's range: read as the default, which is what an absent key reads as.
        {"ThreatPreview=7\nBestScore=-5\nAnimationSpeed=9\nKiller=12\n", {{"Killer", 12}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "prefs.txt", std::ios::binary) << c.text;
        PrefStore p(dir / "prefs.txt", false);
        EXPECT_EQ(p.values(), c.kept);
        ASSERT_EQ(p.warnings.size(), c.dropped + 1);  // each dropped line, and where the file went
        EXPECT_NE(p.warnings[0].find("line "), std::string::npos) << p.warnings[0];
        // The file as it was is kept aside; the store's own holds every line that read, at once.
        EXPECT_EQ(TextOf(dir / "prefs.txt.bad"), c.text);
        EXPECT_EQ(TextOf(dir / "prefs.txt"), PrefStore::Format(c.kept));
        PrefStore again(dir / "prefs.txt", false);
        EXPECT_TRUE(again.warnings.empty());
        EXPECT_EQ(again.values(), c.kept);
    }
}

// Nothing of it reads (a pipe in its place, a file far too large): aside whole, defaults, no wait.
TEST_F(PrefStoreFile, AFileThatDoesNotReadAtAllIsKeptAsideWhole) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's file systems have no pipes: a browser's storage holds only files";
#endif
    ASSERT_EQ(mkfifo((dir / "prefs.txt").c_str(), 0600), 0);
    {
        PrefStore p(dir / "prefs.txt", false);
        EXPECT_TRUE(p.values().empty());
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_NE(p.warnings[0].find("not a regular file"), std::string::npos) << p.warnings[0];
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "prefs.txt.bad"));
    }
    std::ofstream(dir / "prefs.txt") << std::string(2u << 20, '\n');
    PrefStore big(dir / "prefs.txt", false);
    ASSERT_EQ(big.warnings.size(), 1u);
    EXPECT_NE(big.warnings[0].find("too large"), std::string::npos) << big.warnings[0];
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.txt.bad.1"));
}

// Each failed write is told at once; the store keeps its values and the file catches up at the
// next set, even of a value it already holds. A set that changes nothing writes nothing.
TEST_F(PrefStoreFile, AFailedWriteIsToldAtOnceAndTheFileCatchesUpLater) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no file-size limit to set: a full browser storage fails its sync instead";
#endif
    PrefStore p(dir / "prefs.txt", false);
    std::vector<std::string> told;
    p.onWriteError = [&](const std::string& e) { told.push_back(e); };
    ASSERT_TRUE(p.SetInt("BestScore", 10));
    const ino_t written = InodeOf(dir / "prefs.txt");
    EXPECT_TRUE(p.SetInt("BestScore", 10));
    EXPECT_EQ(InodeOf(dir / "prefs.txt"), written) << "an unchanged value was written again";
    {
        FileSizeLimit full(0);
        EXPECT_FALSE(p.SetInt("BestScore", 20));
        EXPECT_FALSE(p.DeleteKey("Absent"));  // the file is behind: every change tries again
    }
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("File too large"), std::string::npos) << told[0];
    EXPECT_EQ(TextOf(dir / "prefs.txt"), "BestScore=10\n");
    EXPECT_EQ(p.GetInt("BestScore"), 20);
    EXPECT_FALSE(AnyTemporary(dir));
    EXPECT_TRUE(p.SetInt("BestScore", 20));
    EXPECT_EQ(TextOf(dir / "prefs.txt"), "BestScore=20\n");
    EXPECT_FALSE(p.writeError());
    EXPECT_EQ(told.size(), 2u);
}

// The history's line goes in whole or not at all; a pipe in a data file's place waits for nobody.
TEST_F(PrefStoreFile, AnAppendGoesInWholeOrNotAtAll) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no file-size limit to set: a full browser storage fails its sync instead";
#endif
    const auto file = dir / "history.txt";
    ASSERT_FALSE(AtomicFile::Append(file, "first\n", false));
    {
        FileSizeLimit full(10);
        auto error = AtomicFile::Append(file, "a longer second line\n", false);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("File too large"), std::string::npos) << *error;
    }
    EXPECT_EQ(TextOf(file), "first\n");
    ASSERT_FALSE(AtomicFile::Append(file, "second\n", false));
    EXPECT_EQ(TextOf(file), "first\nsecond\n");

    const auto pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(AtomicFile::Append(pipe, "x\n", false));
    std::string error;
    EXPECT_FALSE(AtomicFile::ReadAll(pipe, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The save's backup: a second name for a file, put in place in one step.
TEST_F(PrefStoreFile, ALinkReplacesTheTargetWithTheSourcesBytesAndLeavesNoTemporaryFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "Emscripten's file systems give a file no second name: the save writes the backup's bytes";
#endif
    auto text = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto from = dir / "save", to = dir / "save.bak", tmp = AtomicFile::TemporaryFor(to);
    ASSERT_FALSE(AtomicFile::Write(from, "first", false));
    ASSERT_FALSE(AtomicFile::Write(to, "old backup", false));
    EXPECT_FALSE(AtomicFile::Link(from, to, true));
    EXPECT_EQ(text(to), "first");
    EXPECT_FALSE(std::filesystem::exists(tmp));
    // The next write of the source is a new file: the backup keeps what it had.
    ASSERT_FALSE(AtomicFile::Write(from, "second", false));
    EXPECT_EQ(text(to), "first");

    // A temporary name left by a killed process is no obstacle.
    std::ofstream(tmp) << "stale";
    EXPECT_FALSE(AtomicFile::Link(from, to, false));
    EXPECT_EQ(text(to), "second");
    EXPECT_FALSE(std::filesystem::exists(tmp));
    // Nor is a target that is already the same file (a save that failed after its backup was made).
    EXPECT_FALSE(AtomicFile::Link(from, to, false));
    EXPECT_FALSE(AnyTemporary(dir));

    // A symbolic link gives the file it points at the name, never itself.
    const auto real = dir / "real", pointer = dir / "pointer";
    ASSERT_FALSE(AtomicFile::Write(real, "pointed at", false));
    std::filesystem::create_symlink(real, pointer);
    EXPECT_FALSE(AtomicFile::Link(pointer, to, false));
    EXPECT_FALSE(std::filesystem::is_symlink(to));
    ASSERT_FALSE(AtomicFile::Write(real, "pointed at anew", false));
    EXPECT_EQ(text(to), "pointed at");

    // Nothing to link: an error, and the target as it was.
    auto error = AtomicFile::Link(dir / "missing", to, false);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("missing"), std::string::npos) << *error;
    EXPECT_EQ(text(to), "pointed at");
}

// A write that keeps the file it replaces: the new bytes under the name, the old file under the
// other one (replacing what that held), nothing left behind; the stamp tells the new file again
// until anything else replaces or rewrites it.
TEST_F(PrefStoreFile, AWriteKeepsTheFileItReplacesAndStampsTheNewOne) {
    const auto text = TextOf;
    const auto save = dir / "save", backup = dir / "save.bak";
    AtomicFile::Stamp stamp;
    ASSERT_FALSE(AtomicFile::Write(save, "first", false, &stamp));
    EXPECT_EQ(AtomicFile::StampOf(save), stamp);
    EXPECT_FALSE(AtomicFile::StampOf(backup));
    for (bool sync : {false, true}) {
        ASSERT_FALSE(AtomicFile::Write(backup, "old backup", false));
        const std::string before = text(save);
        AtomicFile::KeepPrevious keep{backup, before, std::nullopt};
        ASSERT_FALSE(AtomicFile::Write(save, sync ? "third" : "second", sync, &stamp, &keep));
        EXPECT_FALSE(keep.error) << *keep.error;
        EXPECT_EQ(text(save), sync ? "third" : "second");
        EXPECT_EQ(text(backup), before);
        EXPECT_EQ(AtomicFile::StampOf(save), stamp);
        EXPECT_FALSE(AnyTemporary(dir));
    }
    // Written over in place, or replaced by another file of the same size: no longer the same.
    std::ofstream(save, std::ios::trunc) << "thirdX";
    EXPECT_NE(AtomicFile::StampOf(save), stamp);
    ASSERT_FALSE(AtomicFile::Write(save, "fourth", false, &stamp));
    ASSERT_FALSE(AtomicFile::Write(dir / "other", "fourth", false));
    std::filesystem::rename(dir / "other", save);
    EXPECT_NE(AtomicFile::StampOf(save), stamp);

    // A directory in the file's place is never replaced, nor moved.
    const auto folder = dir / "folder";
    std::filesystem::create_directories(folder / "inside");
    auto error = AtomicFile::Write(folder, "bytes", false);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("folder"), std::string::npos) << *error;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_FALSE(AnyTemporary(dir));
}

namespace {
struct Manager : Component, Singleton<Manager> {
    void Awake() override { RegisterSingleton(this); }
};
}  // namespace

// A manager is its world's: a second copy gives way, a destroyed one leaves none, and another
// world (the threat preview's scratch world, a test's next game) has none until it makes one.
TEST(Engine, AManagerIsOnePerWorldAndNoneInAnother) {
    Bare b;
    Manager& first = b.world.CreateObject("First").AddComponent<Manager>();
    GameObject& second = b.world.CreateObject("Second");
    second.AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), &first);
    EXPECT_TRUE(second.destroyRequested()) << "the second copy destroys itself";
    {
        PrefStore prefs;
        Services services{prefs, 1};
        World other(services);  // current while it lives
        EXPECT_EQ(Manager::instance(), nullptr);
        Manager& own = other.CreateObject("Own").AddComponent<Manager>();
        EXPECT_EQ(Manager::instance(), &own);
    }
    EXPECT_EQ(Manager::instance(), &first) << "back in the first world, its own manager";
    b.world.Destroy(first.gameObject().handle());
    b.world.Step(kFrame);
    EXPECT_EQ(Manager::instance(), nullptr);
}

namespace {
struct Cue {
    virtual void Ring() = 0;

protected:
    ~Cue() = default;
};
struct Bell : Component, Cue {
    int rings = 0;
    void Ring() override { ++rings; }
};
}  // namespace

// The rules call a higher layer through an outlet only while the component that filled it lives
// in the current world.
TEST(Engine, AnOutletAnswersItsFillerInItsOwnWorldOnly) {
    Bare b;
    Outlet<Cue> outlet;
    EXPECT_EQ(outlet.get(), nullptr);
    Bell& bell = b.world.CreateObject("Bell").AddComponent<Bell>();
    outlet.Fill(bell, bell);
    ASSERT_EQ(outlet.get(), &bell);
    {
        PrefStore prefs;
        Services services{prefs, 1};
        World scratch(services);
        EXPECT_EQ(outlet.get(), nullptr) << "a copy of the state in another world reaches nothing";
    }
    b.world.Destroy(bell.gameObject().handle());
    b.world.Step(kFrame);
    EXPECT_EQ(outlet.get(), nullptr);
}
