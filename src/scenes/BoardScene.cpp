#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "board/WallSpriteControl.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"

namespace zarvik {

namespace {

constexpr float kWallBox = 0.9f;
constexpr float kOilRadius = 0.35f;
constexpr float kCardAppearSeconds = 0.6f;
constexpr int kFloorOrder = -10;
constexpr int kOilOrder = 1;
constexpr int kWallOrder = 3;
constexpr int kWallTopOrder = 4;
// The top edge and the caption sit on the upper part of their cell.
constexpr Vec2 kTopEdgeOffset{0.0f, 0.5f};
constexpr Vec2 kTopEdgeSize{1.0f, 0.35f};
constexpr Vec2 kCaptionOffset{0.0f, 0.3f};
constexpr Vec2 kCaptionSize{0.9f, 0.3f};

void BuildWall(GameObject& o) {
    o.tag = Tags::Wall;
    o.layer = Layers::Wall;
    o.collider = Collider::Box({kWallBox, kWallBox});
    // The main picture first: the sprite control takes its own object's first picture.
    o.AddComponent<SpriteRenderer>("wall", "Board", kWallOrder);
    SpriteRenderer& top = o.AddComponent<SpriteRenderer>("wall_top_single", "Board", kWallTopOrder);
    top.offset = kTopEdgeOffset;
    top.size = kTopEdgeSize;
    WallSpriteControl& c = o.AddComponent<WallSpriteControl>();
    c.upWallRenderer = &top;
    c.wallLayer = LayerSets::wall;
}

void BuildTvWall(GameObject& o) {
    o.tag = Tags::Wall;
    o.layer = Layers::Wall;
    o.collider = Collider::Box({kWallBox, kWallBox});
    SpriteRenderer& tv = o.AddComponent<SpriteRenderer>("tv_monitor", "Board", kWallOrder);
    SpriteRenderer& caption = o.AddComponent<SpriteRenderer>("caption_supplies", "Board", kWallTopOrder);
    caption.offset = kCaptionOffset;
    caption.size = kCaptionSize;
    // The lit screen, hidden while the monitor is a door.
    GameObject& screen = o.world().CreateObject("MonitorScreen", o.position(), o.handle());
    screen.AddComponent<SpriteRenderer>("tv_screen", "Board", kWallTopOrder);
    // The cell in front, marked once the monitor is the door: where the prisoner rests to leave.
    GameObject& front = o.world().CreateObject("DoorFrontMark", o.position() - Vec3{0, 1, 0}, o.handle());
    front.AddComponent<SpriteRenderer>("door_front", "Board", kWallTopOrder);
    front.SetActive(false);
    TeleTvSuppliesAndDoor& m = o.AddComponent<TeleTvSuppliesAndDoor>();
    m.playerMask = LayerSets::player;
    m.monitor = &screen;
    m.frontMark = &front;
    m.tvRenderer = &tv;
    m.title = &caption;
}

void BuildOilStain(GameObject& o) {
    o.tag = Tags::OilStain;
    o.layer = Layers::Oil;
    o.collider = Collider::Circle(kOilRadius);
    o.AddComponent<SpriteRenderer>("oil_stain", "Board", kOilOrder);
}

void BuildCardAppearance(GameObject& o) {
    ParticleEffect& p = o.AddComponent<ParticleEffect>("cardAppear", kCardAppearSeconds, false);
    p.playOnAwake = true;
    o.world().Destroy(o.handle(), kCardAppearSeconds);
}

// The ring of cells just outside the board, one collider per side, so reach scans and walks
// stop at the edge as at a wall.
void BuildOuterColliders(World& w, GameObject& root) {
    const float n = static_cast<float>(SceneSettings::MAXGRID);
    const float mid = (n - 1.0f) / 2.0f;
    const float across = n + 2.0f;  // the ring's corners included
    struct Side {
        const char* name;
        Vec3 at;
        Vec2 size;
    };
    const Side sides[] = {
        {"BoardColliderBottom", {mid, -1.0f, 0.0f}, {across, kWallBox}},
        {"BoardColliderTop", {mid, n, 0.0f}, {across, kWallBox}},
        {"BoardColliderLeft", {-1.0f, mid, 0.0f}, {kWallBox, n}},
        {"BoardColliderRight", {n, mid, 0.0f}, {kWallBox, n}},
    };
    for (const Side& s : sides) {
        GameObject& o = w.CreateObject(s.name, s.at, root.handle());
        o.tag = Tags::BoardCollider;
        o.layer = Layers::Wall;
        o.collider = Collider::Box(s.size);
    }
}

}  // namespace

void AddBoardTemplates(SceneTemplates& t) {
    t.Of(Objects::wall) = {"Wall", BuildWall};
    t.Of(Objects::tvWall) = {"TvWallExit", BuildTvWall};
    t.Of(Objects::oilStain) = {"OilStain", BuildOilStain};
    t.cardAppearance = {"CardAppearance", BuildCardAppearance};
}

void BuildBoardPart(World& w, SceneRefs& r) {
    // The board manager's object is the root of the board display: switching it off hides the
    // whole board, and the next game switches it on again.
    GameObject& root = w.CreateObject("PlayBoard");
    root.SetActive(false);
    BoardManager& bm = root.AddComponent<BoardManager>();
    bm.MAXGRID = SceneSettings::MAXGRID;
    bm.MAXWALLS = SceneSettings::MAXWALLS;
    bm.MAXOIL = SceneSettings::MAXOIL;
    bm.wallMask = LayerSets::wall;
    bm.cardMask = LayerSets::card;
    bm.oilMask = LayerSets::oil;

    GameObject& container = w.CreateObject("BoardContainer", {}, root.handle());
    bm.boardContainer = &container;

    const float mid = (static_cast<float>(SceneSettings::MAXGRID) - 1.0f) / 2.0f;
    GameObject& floor = w.CreateObject("Floor", {mid, mid, 0.0f}, root.handle());
    floor.layer = Layers::Grid;
    const float side = static_cast<float>(SceneSettings::MAXGRID);
    floor.collider = Collider::Box({side, side});
    SpriteRenderer& tiles = floor.AddComponent<SpriteRenderer>("floor", "Board", kFloorOrder);
    tiles.size = {side, side};

    BuildOuterColliders(w, root);

    r.boardManager = &root;
    r.boardContainer = &container;
    root.SetActive(true);
}

void WireBoardPart(SceneRefs& r) {
    GameObject* root = r.boardManager.get();
    BoardManager* bm = root ? root->GetComponent<BoardManager>() : nullptr;
    if (!bm) return;
    const SceneTemplates& t = Templates();
    bm->templates = t;  // the kinds' templates
    bm->cardAppearanceTemplate = t.cardAppearance;
    bm->tutorialGameobj = r.tutorialOverlay;
}

}  // namespace zarvik
