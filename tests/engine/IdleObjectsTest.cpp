// Objects with nothing to do cost the frame loop nothing: a resting component is skipped until it
// is woken, and followers are lined up only where something moved. Either way every component
// sees the same frames, in the same order, as if every object were looked at every frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Followers.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"

using namespace zarvik;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Bare {
    PrefStore prefs;
    Services services{prefs, 7};
    World world{services};
};

// Rests until poked; counts the frames it was called on while awake.
struct Sleeper : Component {
    std::vector<std::string>* log = nullptr;
    bool poked = false;
    void Poke() {
        poked = true;
        SetUpdating(true);
    }
    void Update() override {
        if (!poked) {
            SetUpdating(false);
            return;
        }
        poked = false;
        log->push_back(gameObject().name() + "@" + std::to_string(world().time().frameCount));
    }
};

// Pokes the sleepers it is given from its own Update, on one frame.
struct Poker : Component {
    std::vector<Sleeper*> targets;
    uint64_t onFrame = 0;
    void Update() override {
        if (world().time().frameCount == onFrame)
            for (Sleeper* s : targets) s->Poke();
    }
};
}  // namespace

// A sleeper woken by an earlier object's Update is called the same frame when it comes later in
// creation order, and the next frame when the frame's pass had already gone by it.
TEST(IdleObjects, AWokenComponentRunsWhereTheFramesPassStands) {
    Bare b;
    std::vector<std::string> log;
    auto sleeper = [&](const char* name) -> Sleeper& {
        auto& s = b.world.CreateObject(name).AddComponent<Sleeper>();
        s.log = &log;
        return s;
    };
    Sleeper& before = sleeper("before");
    Poker& poker = b.world.CreateObject("poker").AddComponent<Poker>();
    Sleeper& after = sleeper("after");
    poker.targets = {&before, &after};
    poker.onFrame = 3;
    for (int i = 0; i < 5; ++i) b.world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"after@3", "before@4"}));

    // Switched off while woken: it runs once it is switched on again, not before.
    before.Poke();
    before.gameObject().SetActive(false);
    b.world.Step(kFrame);
    before.gameObject().SetActive(true);
    b.world.Step(kFrame);
    EXPECT_EQ(log.back(), "before@7");
}

// An animator resting in a still pose takes a trigger set by an earlier object the same frame,
// and a held last frame still sees a bool transition added later.
TEST(IdleObjects, ARestingAnimatorWakesOnWhatItIsGiven) {
    Bare b;
    struct Trigger : Component {
        Animator* target = nullptr;
        uint64_t onFrame = 0;
        void Update() override {
            if (world().time().frameCount == onFrame) target->SetTrigger("Go");
        }
    };
    Trigger& t = b.world.CreateObject("trigger").AddComponent<Trigger>();
    Animator& a = b.world.CreateObject("animated").AddComponent<Animator>();
    std::vector<std::string> calls;
    a.AddState("Still");
    a.AddState("Clip", 0.1f);
    a.AddTriggerTransition("Still", "Go", "Clip");
    a.AddEvent("Clip", 0.0f, "Begin", [&] { calls.push_back("Begin@" + std::to_string(b.world.time().frameCount)); });
    t.target = &a;
    t.onFrame = 10;
    for (int i = 0; i < 30; ++i) b.world.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"Begin@10"}));
    EXPECT_EQ(a.currentState(), "Clip");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);  // held on its last frame

    a.SetBool("Back", true);
    b.world.Step(kFrame);
    a.AddBoolTransition("Clip", "Back", true, "Still");
    b.world.Step(kFrame);
    EXPECT_EQ(a.currentState(), "Still");
}

TEST(IdleObjects, FollowersKeepTheirPlaceAroundAMovingPoint) {
    Bare b;
    GameObject& left = b.world.CreateObject("left", {-1, 0, 0});
    GameObject& up = b.world.CreateObject("up", {0, 1, 0});
    GameObject& gone = b.world.CreateObject("gone", {1, 0, 0});
    Followers f;
    f.Add(left, {-1, 0, 0});
    f.Add(up, {0, 1, 0});
    f.Add(gone, {1, 0, 0});
    f.LineUp({0, 0, 0});

    f.LineUp({3, 3, 0});
    EXPECT_EQ(left.position(), (Vec3{2, 3, 0}));
    EXPECT_EQ(up.position(), (Vec3{3, 4, 0}));

    // Moved by something else while the point stands still: put back at the next lineup.
    up.SetPosition({7, 7, 0});
    f.LineUp({3, 3, 0});
    EXPECT_EQ(up.position(), (Vec3{3, 4, 0}));

    // A destroyed follower is passed over.
    b.world.Destroy(gone.handle());
    b.world.Step(kFrame);
    f.LineUp({5, 5, 0});
    EXPECT_EQ(left.position(), (Vec3{4, 5, 0}));

    // Taken into a second set, it is still put back by the first.
    Followers other;
    other.Add(left, {0, 0, 0});
    left.SetPosition({9, 9, 0});
    f.LineUp({5, 5, 0});
    EXPECT_EQ(left.position(), (Vec3{4, 5, 0}));
}

// A lineup that leaves the hidden followers out: each waits for its place until it is shown (a
// child shown with its parent too), or until a lineup takes the hidden ones along.
TEST(IdleObjects, AHiddenFollowerTakesItsPlaceWhenShown) {
    Bare b;
    GameObject& shown = b.world.CreateObject("shown", {1, 0, 0});
    GameObject& hidden = b.world.CreateObject("hidden", {0, 1, 0});
    GameObject& parent = b.world.CreateObject("parent", {0, -1, 0});
    GameObject& child = b.world.CreateObject("child", {0, -2, 0}, parent.handle());
    hidden.SetActive(false);
    parent.SetActive(false);
    Followers f;
    f.Add(shown, {1, 0, 0});
    f.Add(hidden, {0, 1, 0});
    f.Add(child, {0, -2, 0});
    f.LineUp({0, 0, 0});

    f.LineUp({4, 4, 0}, false);
    EXPECT_EQ(shown.position(), (Vec3{5, 4, 0}));
    EXPECT_EQ(hidden.position(), (Vec3{0, 1, 0})) << "a hidden follower waits";
    f.LineUp({6, 6, 0}, false);
    hidden.SetActive(true);
    EXPECT_EQ(hidden.position(), (Vec3{6, 7, 0})) << "shown in its place around the last lineup's point";
    parent.SetActive(true);
    EXPECT_EQ(child.position(), (Vec3{6, 4, 0}));

    hidden.SetActive(false);
    f.LineUp({8, 8, 0}, false);
    EXPECT_EQ(hidden.position(), (Vec3{6, 7, 0}));
    f.LineUp({8, 8, 0});
    EXPECT_EQ(hidden.position(), (Vec3{8, 9, 0})) << "a lineup of them all takes it along, the point unmoved";
}
