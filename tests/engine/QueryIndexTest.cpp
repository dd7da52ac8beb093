// The world answers its lookups (cell queries, tags, names, components, interface taps) from
// indexes: these tests change the objects every way the game does and check the answers match
// what a look at every object would give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"

using namespace zarvik;

namespace {
constexpr float kFrame = FrameDriver::kFrameSeconds;
constexpr float kCell = 0.2f;  // the cell query's radius
const LayerMask kWalls{9};
const LayerMask kEnemies{10};

struct Bare {
    PrefStore prefs;
    Services services{prefs, 7};
    World world{services};

    GameObject& Piece(const char* name, int layer, Vec3 at, Collider c = Collider::Circle(0.3f)) {
        GameObject& o = world.CreateObject(name, at);
        o.layer = layer;
        o.collider = c;
        return o;
    }
    GameObject* At(Vec2 p, LayerMask m) const { return world.OverlapCircle(p, kCell, m); }
    std::vector<std::string> Names(const std::vector<GameObject*>& list) const {
        std::vector<std::string> out;
        for (GameObject* o : list) out.push_back(o ? o->name() : "-");
        return out;
    }
};

struct Ticker : Component {
    int updates = 0, starts = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};
struct Quiet : Component {};  // no Update of its own
struct Base : Component {};
struct Derived : Base {};

struct Adopter : Component {
    ObjectHandle child;
    void OnDestroy() override { world().Get(child)->SetParent(handle()); }
};
}  // namespace

TEST(QueryIndex, CellQueriesFollowMovesLayersCollidersAndActivity) {
    Bare b;
    GameObject& e = b.Piece("enemy", 10, {2, 2, 0});
    EXPECT_EQ(b.At({2, 2}, kEnemies), &e);

    // Moves within a cell, to a far cell, and off the indexed grid.
    e.SetPosition({2.3f, 2.0f, 0});
    EXPECT_EQ(b.At({2, 2}, kEnemies), &e);
    e.SetPosition({7, 8, 0});
    EXPECT_EQ(b.At({2, 2}, kEnemies), nullptr);
    EXPECT_EQ(b.At({7, 8}, kEnemies), &e);
    e.SetPosition({500, -300, 0});
    EXPECT_EQ(b.At({500, -300}, kEnemies), &e);
    e.SetPosition({3, 3, 0});
    EXPECT_EQ(b.At({500, -300}, kEnemies), nullptr);

    // A layer change answers to the new mask only.
    e.layer = 9;
    EXPECT_EQ(b.At({3, 3}, kEnemies), nullptr);
    EXPECT_EQ(b.At({3, 3}, kWalls), &e);
    e.layer = 10;

    // A bigger collider reaches the next cell; a removed one reaches nothing.
    e.collider = Collider::Circle(1.0f);
    EXPECT_EQ(b.At({4, 3}, kEnemies), &e);
    e.collider.reset();
    EXPECT_EQ(b.At({3, 3}, kEnemies), nullptr);
    e.collider = Collider::Circle(0.3f);
    EXPECT_EQ(b.At({3, 3}, kEnemies), &e);

    // Inactive itself, or under an inactive parent (also one given later), it is not seen.
    e.SetActive(false);
    EXPECT_EQ(b.At({3, 3}, kEnemies), nullptr);
    e.SetActive(true);
    GameObject& box = b.world.CreateObject("box");
    box.SetActive(false);
    e.SetParent(box.handle());
    EXPECT_EQ(b.At({3, 3}, kEnemies), nullptr);
    box.SetActive(true);
    EXPECT_EQ(b.At({3, 3}, kEnemies), &e);
    EXPECT_EQ(b.world.OverlapPoint({3.1f, 3.1f}, kEnemies), &e);

    // Destroyed: seen until the end of the frame.
    b.world.Destroy(e.handle());
    EXPECT_EQ(b.At({3, 3}, kEnemies), &e);
    b.world.Step(kFrame);
    EXPECT_EQ(b.At({3, 3}, kEnemies), nullptr);
}

TEST(QueryIndex, TheEarliestCreatedAnswersWhateverItsSizeOrPlace) {
    Bare b;
    // The floor covers the board: every query sees it, after any smaller earlier piece.
    GameObject& early = b.Piece("early", 9, {4, 4, 0});
    GameObject& floor = b.Piece("floor", 9, {4.5f, 4.5f, 0}, Collider::Box({10, 10}));
    GameObject& late = b.Piece("late", 9, {4, 4, 0});
    EXPECT_EQ(b.At({4, 4}, kWalls), &early);
    EXPECT_EQ(b.At({9, 0}, kWalls), &floor);
    early.SetPosition({20, 20, 0});
    EXPECT_EQ(b.At({4, 4}, kWalls), &floor);
    // A long wall spans many cells; it is found from each and listed once.
    GameObject& side = b.Piece("side", 9, {4.5f, -1, 0}, Collider::Box({12, 0.9f}));
    late.SetPosition({-1, -1, 0});
    EXPECT_EQ(b.Names(b.world.OverlapCircleAll({-1, -1}, 0.6f, kWalls)), (std::vector<std::string>{"late", "side"}));
    EXPECT_EQ(b.At({10, -1}, kWalls), &side);
    // A point on the very edge of a box counts, as it always did.
    EXPECT_EQ(b.world.OverlapPoint({-0.5f, 0.0f}, kWalls), &floor);
}

TEST(QueryIndex, TagLookupsKeepCreationOrderThroughRetagging) {
    Bare b;
    GameObject& a = b.world.CreateObject("a");
    GameObject& c = b.world.CreateObject("c");
    GameObject& d = b.world.CreateObject("d");
    c.tag = "_Enemy";
    d.tag = "_Enemy";
    a.tag = "_Enemy";  // tagged last, created first
    EXPECT_EQ(b.Names(b.world.FindAllWithTag("_Enemy")), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(b.world.FindWithTag("_Enemy"), &a);
    a.SetActive(false);
    EXPECT_EQ(b.world.FindWithTag("_Enemy"), &c);
    c.tag = "_Allied";
    EXPECT_EQ(b.Names(b.world.FindAllWithTag("_Enemy")), (std::vector<std::string>{"d"}));
    EXPECT_EQ(b.world.FindWithTag("_Allied"), &c);
    EXPECT_TRUE(c.tag == "_Allied" && c.tag != "_Enemy" && std::string("_Allied") == c.tag);
    // Untagged objects are found by the empty tag.
    EXPECT_EQ(b.world.FindWithTag(""), nullptr);
    GameObject& plain = b.world.CreateObject("plain");
    EXPECT_EQ(b.world.FindWithTag(""), &plain);
    // Destroyed this frame: still found until the frame ends.
    b.world.Destroy(d.handle());
    EXPECT_EQ(b.world.FindWithTag("_Enemy"), &d);
    b.world.Step(kFrame);
    EXPECT_EQ(b.world.FindWithTag("_Enemy"), nullptr);
    a.SetActive(true);
    EXPECT_EQ(b.world.FindWithTag("_Enemy"), &a);
}

TEST(QueryIndex, NameLookupsFindTheEarliestLivingObjectActiveOrNot) {
    Bare b;
    GameObject& first = b.world.CreateObject("Panel");
    GameObject& second = b.world.CreateObject("Panel");
    GameObject& renamed = b.world.CreateObject("Early");
    renamed.SetName("Late");  // before any look by name
    first.SetActive(false);
    EXPECT_EQ(b.world.FindByName("Panel"), &first);
    EXPECT_EQ(b.world.FindByName("Early"), nullptr);
    EXPECT_EQ(b.world.FindByName("Late"), &renamed);
    first.SetName("OldPanel");
    EXPECT_EQ(b.world.FindByName("Panel"), &second);
    EXPECT_EQ(b.world.FindByName("OldPanel"), &first);
    first.SetName("Panel");
    EXPECT_EQ(b.world.FindByName("Panel"), &first);
    b.world.Destroy(first.handle());
    b.world.Step(kFrame);
    EXPECT_EQ(b.world.FindByName("Panel"), &second);
    EXPECT_EQ(b.world.FindByName("OldPanel"), nullptr);
}

TEST(QueryIndex, ComponentLookupsSeeComponentsAddedLater) {
    Bare b;
    GameObject& o = b.world.CreateObject("o");
    EXPECT_EQ(o.GetComponent<Base>(), nullptr);
    EXPECT_EQ(o.GetComponent<Derived>(), nullptr);
    auto& d = o.AddComponent<Derived>();
    EXPECT_EQ(o.GetComponent<Base>(), &d);
    auto& plainBase = o.AddComponent<Base>();
    EXPECT_EQ(o.GetComponent<Base>(), &d);  // still the first one
    EXPECT_NE(&plainBase, static_cast<Base*>(&d));
    EXPECT_EQ(o.GetComponent<Derived>(), &d);
}

TEST(QueryIndex, QuietComponentsDoNotStopLaterOnesFromStartingAndUpdating) {
    Bare b;
    GameObject& o = b.world.CreateObject("o");
    o.AddComponent<Quiet>();
    b.world.Step(kFrame);
    b.world.Step(kFrame);
    auto& t = o.AddComponent<Ticker>();
    b.world.Step(kFrame);
    b.world.Step(kFrame);
    EXPECT_EQ(t.starts, 1);
    EXPECT_EQ(t.updates, 2);
    o.SetActive(false);
    b.world.Step(kFrame);
    EXPECT_EQ(t.updates, 2);
}

TEST(QueryIndex, ATapGoesToTheButtonOfTheNewestObjectEvenWhenAddedLater) {
    Bare b;
    std::vector<std::string> clicks;
    GameObject& older = b.world.CreateObject("older");
    GameObject& newer = b.world.CreateObject("newer");
    auto& top = newer.AddComponent<Button>("top", UiRect{0, 0, 100, 100});
    top.AddListener([&] { clicks.push_back("top"); });
    auto& under = older.AddComponent<Button>("under", UiRect{0, 0, 100, 100});  // added after
    under.AddListener([&] { clicks.push_back("under"); });
    auto tap = [&] {
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            b.world.input.touchCount = 1;
            b.world.input.touches[0].phase = phase;
            b.world.input.touches[0].position = {50, 50};
            b.world.Step(kFrame);
            b.world.input.Clear();
        }
    };
    tap();
    EXPECT_EQ(clicks, (std::vector<std::string>{"top"}));
    b.world.Destroy(newer.handle());
    b.world.Step(kFrame);
    tap();
    EXPECT_EQ(clicks, (std::vector<std::string>{"top", "under"}));
}

TEST(QueryIndex, AChildGivenToADyingObjectOutlivesItAsARoot) {
    Bare b;
    // The dying parent is switched off: the child under it reads as off until the parent is gone.
    GameObject& parent = b.world.CreateObject("parent");
    GameObject& child = b.Piece("child", 10, {1, 1, 0});
    parent.AddComponent<Adopter>().child = child.handle();
    parent.SetActive(false);
    ObjectHandle ch = child.handle();
    b.world.Destroy(parent.handle());
    b.world.Step(kFrame);
    ASSERT_NE(b.world.Get(ch), nullptr);
    EXPECT_EQ(b.world.Get(ch)->parent(), nullptr);
    EXPECT_TRUE(b.world.Get(ch)->activeInHierarchy());
    EXPECT_EQ(b.At({1, 1}, kEnemies), b.world.Get(ch));
}

namespace {
// Gives two other objects a ticker from its Start.
struct TickerGiver : Component {
    GameObject* earlier = nullptr;
    GameObject* later = nullptr;
    Ticker* earlierTicker = nullptr;
    Ticker* laterTicker = nullptr;
    void Start() override {
        earlierTicker = &earlier->AddComponent<Ticker>();
        laterTicker = &later->AddComponent<Ticker>();
    }
};
}  // namespace

// The start pass walks the objects in creation order: a component given during it to an object
// still ahead starts (and updates) this frame, one given to an object passed over waits a frame.
TEST(QueryIndex, AComponentAddedDuringTheStartsStartsThisFrameOnlyOnALaterObject) {
    Bare b;
    GameObject& first = b.world.CreateObject("first");
    GameObject& middle = b.world.CreateObject("middle");
    GameObject& last = b.world.CreateObject("last");
    for (GameObject* o : {&first, &middle, &last}) o->AddComponent<Quiet>();
    b.world.Step(kFrame);
    b.world.Step(kFrame);  // all quiet now
    auto& giver = middle.AddComponent<TickerGiver>();
    giver.earlier = &first;
    giver.later = &last;
    b.world.Step(kFrame);
    ASSERT_NE(giver.laterTicker, nullptr);
    EXPECT_EQ(giver.laterTicker->starts, 1);  // still ahead of the start pass
    EXPECT_EQ(giver.laterTicker->updates, 1);
    EXPECT_EQ(giver.earlierTicker->starts, 0);  // already passed over
    EXPECT_EQ(giver.earlierTicker->updates, 0);
    b.world.Step(kFrame);
    EXPECT_EQ(giver.earlierTicker->starts, 1);
    EXPECT_EQ(giver.earlierTicker->updates, 1);
    EXPECT_EQ(giver.laterTicker->updates, 2);
}

TEST(QueryIndex, TheColliderStampMovesWithEverythingAQueryOnTheMaskCouldSee) {
    Bare b;
    GameObject& wall = b.Piece("wall", 9, {1, 1, 0});
    GameObject& enemy = b.Piece("enemy", 10, {5, 5, 0});
    uint64_t last = b.world.ColliderStamp(kWalls);
    auto changed = [&] {
        uint64_t now = b.world.ColliderStamp(kWalls);
        bool moved = now != last;
        last = now;
        return moved;
    };
    enemy.SetPosition({6, 5, 0});
    EXPECT_FALSE(changed()) << "an enemy's move is nothing to a wall query";
    wall.SetPosition({1, 1, 0});
    EXPECT_FALSE(changed()) << "standing still is no move";
    wall.SetPosition({2, 1, 0});
    EXPECT_TRUE(changed());
    GameObject& other = b.Piece("other wall", 9, {4, 4, 0});
    EXPECT_TRUE(changed());
    other.tag = "_Wall";
    EXPECT_TRUE(changed());
    other.AddComponent<Quiet>();
    EXPECT_TRUE(changed());
    other.SetActive(false);
    EXPECT_TRUE(changed());
    other.SetActive(true);
    EXPECT_TRUE(changed());
    enemy.layer = 9;
    EXPECT_TRUE(changed());
    b.world.Destroy(other.handle());
    EXPECT_FALSE(changed()) << "a destruction is a request until the frame ends";
    b.world.Step(kFrame);
    EXPECT_TRUE(changed());
}
