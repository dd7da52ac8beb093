/*
 * Builds a small world for the rules' tests out of rows of characters, then advances it frame by
 * frame and reads it back. The constructor hangs the doubles and the board manager in the world
 * and fills the template table; Load turns characters into kinds and hands them to Place, which
 * builds from that table. Step, StepSeconds, StepUntil and PlayTurn all move time through the one
 * frame driver. At and Map find objects by overlap queries around cell centres, so they report
 * what stands there now.
 */
#include "rules/RulesBoard.h"

#include <stdexcept>

#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "core/BoardConstants.h"
#include "core/CellQuery.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/TurnTaker.h"
#include "enemies/EnemyTemplates.h"
#include "hazards/HazardTemplates.h"
#include "platform/GameObject.h"

namespace zarvik {

namespace {
constexpr float kSpeed = 4.0f;        // walkers, cells per second (the game's)
constexpr float kFlightSpeed = 8.0f;  // bombs and mines in flight (the game's)
constexpr float kWallBox = 0.9f;
constexpr float kBodyRadius = 0.3f;
constexpr float kOilRadius = 0.35f;

// An effect that only stays a moment, as the game's do.
Template Effect(const char* name, float seconds) {
    // The lifetime is captured by value, so the template still works after this call has returned.
    return {name, [seconds](GameObject& o) { o.world().Destroy(o.handle(), seconds); }};
}

// What a floor piece is to the rules: its kind's tag, its layer and its body.
Template Plain(Objects kind, int layer, Collider collider) {
    return {Kind(kind).name, [kind, layer, collider](GameObject& o) {
                o.tag = Kind(kind).tag;
                o.layer = layer;
                o.collider = collider;
            }};
}

const BoardKind* KindOfChar(char c) {
    // The empty kind is passed over even when its legend matches. Null means no kind has the
    // character, and Load turns that into an exception.
    for (const BoardKind& k : kBoardKinds)
        if (k.code != Objects::empty && k.legend == c) return &k;
    return nullptr;
}
}  // namespace

// The pointers to the doubles and the manager point into the world, so they are good only until
// the destructor resets it.
RulesBoard::RulesBoard(uint64_t seed) : services(prefs, seed) {
    world = std::make_unique<World>(services);
    GameObject& outlets = world->CreateObject("Outlets");
    flow_ = &outlets.AddComponent<FlowDouble>();
    sounds_ = &outlets.AddComponent<SoundsDouble>();
    medals_ = &outlets.AddComponent<MedalsDouble>();
    flow_->GAMESTART = true;

    hitEffect = Effect("HitEffect", 0.5f);
    bloodEffect = Effect("BloodEffect", 0.6f);
    placeEffect = Effect("TrapPlaceEffect", 0.5f);
    gunExplosion = Effect("GunExplosion", 0.5f);
    // Addresses of this object's own members are handed over, so the effects are filled in first
    // and the members must stay where they are.
    MakeEnemyTemplates(kinds, {kSpeed, &kinds, &hitEffect, &bloodEffect, &placeEffect});
    MakeHazardTemplates(kinds, bombBlast, {kFlightSpeed, &gunExplosion});
    kinds.Of(Objects::wall) = Plain(Objects::wall, Layers::Wall, Collider::Box({kWallBox, kWallBox}));
    kinds.Of(Objects::oilStain) = Plain(Objects::oilStain, Layers::Oil, Collider::Circle(kOilRadius));
    // The exit monitor is a wall no blast or shovel takes away: its component tells it apart.
    kinds.Of(Objects::tvWall) = {Kind(Objects::tvWall).name, [](GameObject& o) {
                                     // Running the plain wall's build step first gives the monitor
                                     // a wall's layer and box under its own tag.
                                     Plain(Objects::tvWall, Layers::Wall, Collider::Box({kWallBox, kWallBox})).build(o);
                                     o.AddComponent<TeleTvSuppliesAndDoor>().playerMask = LayerSets::player;
                                 }};

    GameObject& root = world->CreateObject("PlayBoard");
    // The root stays inactive while the manager's fields are filled, and is switched on only once
    // they are all set.
    root.SetActive(false);
    board_ = &root.AddComponent<BoardManager>();
    board_->MAXGRID = kBoardSize;
    board_->wallMask = LayerSets::wall;
    board_->cardMask = LayerSets::card;
    board_->oilMask = LayerSets::oil;
    // This must follow the last kinds.Of assignment above, so that the manager is given the full
    // table.
    board_->templates = kinds;
    board_->boardContainer = &world->CreateObject("BoardContainer", {}, root.handle());
    root.SetActive(true);

    driver = std::make_unique<FrameDriver>(*world);
    Step();
}

RulesBoard::~RulesBoard() {
    // The driver was built on the world, so it goes first. Resetting both here also ends the world
    // before the templates, which as later members would otherwise be destroyed ahead of it.
    driver.reset();
    world.reset();
}

PrisonerDouble* RulesBoard::prisoner() const {
    GameObject* p = prisoner_.get();
    return p ? p->GetComponent<PrisonerDouble>() : nullptr;
}

GameObject& RulesBoard::Place(Objects kind, Cell c) {
    // The prisoner has no template and is put together here. Placing a second one makes prisoner()
    // answer for the later.
    if (kind == Objects::player) {
        GameObject& p = world->CreateObject("Prisoner", c.ToWorld());
        p.tag = Tags::Player;
        p.layer = Layers::Player;
        p.collider = Collider::Circle(kBodyRadius);
        p.body = true;
        p.AddComponent<PrisonerDouble>();
        prisoner_ = &p;
        return p;
    }
    const Template& t = kinds.Of(kind);
    if (!t) throw std::invalid_argument(std::string("the rules' board has no ") + Kind(kind).name);
    if (kind == Objects::tvWall) {
        // The manager also keeps the monitor as its exit; with several placed, it holds the last.
        board_->tvWallExit = &board_->PlaceAt(t, c, true, false);
        return *board_->tvWallExit.get();
    }
    return board_->PlaceAt(t, c, true, true);
}

void RulesBoard::Load(const std::vector<std::string>& rows) {
    board_->board.Reset(board_->world(), board_->MAXGRID);
    const int top = static_cast<int>(rows.size()) - 1;
    Cell prisonerCell{-1, -1};
    for (int r = 0; r <= top; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char ch = row[static_cast<size_t>(x)];
            // Rows come top first while y grows upwards: with three rows top is 2, so row 0 lands
            // on y 2 and the last row on y 0.
            const Cell c{x, top - r};
            if (ch == '.' || ch == ' ') continue;
            const BoardKind* k = KindOfChar(ch);
            if (!k) throw std::invalid_argument(std::string("unknown map character ") + ch);
            // Only the cell is noted, so he is placed after everything else; if the rows hold
            // several, the last one read wins.
            if (k->code == Objects::player)
                prisonerCell = c;
            else
                Place(k->code, c);
        }
    }
    if (prisonerCell.x >= 0) Place(Objects::player, prisonerCell);
}

GameObject* RulesBoard::At(Cell c, LayerMask mask) const {
    return world->OverlapCircle(c.ToWorld2(), kCellQueryRadius, mask);
}

std::string RulesBoard::Map() const {
    std::string out;
    for (int y = kBoardSize - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSize; ++x) {
            // Characters are asked for first, so one standing on an oil stain hides the stain.
            GameObject* o = At({x, y}, LayerSets::characters);
            if (!o) o = At({x, y}, LayerSets::world);
            char ch = o ? '?' : '.';
            // Tag and name must both match a kind; an object that matches none stays '?'.
            if (o)
                for (const BoardKind& k : kBoardKinds)
                    if (k.code != Objects::empty && o->tag == k.tag && o->name() == k.name) ch = k.legend;
            if (o && o->tag == Tags::Player) ch = 'P';
            out += ch;
        }
        out += '\n';
    }
    return out;
}

void RulesBoard::Step(int frames) {
    // A negative count becomes 0, since the cast to unsigned would turn it into an enormous number
    // of frames.
    driver->Frames(static_cast<uint64_t>(frames < 0 ? 0 : frames));
}

void RulesBoard::StepSeconds(double seconds) {
    // Sixty frames make a second, rounded to the nearest frame: 0.33 gives 19.8, so 20 frames.
    Step(static_cast<int>(seconds * 60.0 + 0.5));
}

bool RulesBoard::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    // One more check, so a condition met by the very last frame still counts.
    return condition();
}

int RulesBoard::PlayTurn(GameObject* o, int maxFrames) {
    if (!o) return -1;
    // A reference is kept because the character may be destroyed during its own turn.
    const ObjectRef who(o);
    const auto* taker = o->GetComponent<TurnTaker>();
    if (!taker) return -1;
    flow_->Give(who);
    int frames = 0;
    const bool over = StepUntil(
        [&] {
            // Counting happens just before each frame is stepped: a turn over after one frame
            // gives 1, and one already over when handed out gives 0.
            if (!who || !flow_->ACTIVECHARACTER) return true;
            ++frames;
            return false;
        },
        maxFrames);
    return over ? frames : -1;
}

}  // namespace zarvik
