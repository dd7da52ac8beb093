#include "board/BoardManager.h"

#include <algorithm>

#include "board/TeleTvSuppliesAndDoor.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "savefile/SavedGameboard.h"

namespace zarvik {

namespace {
// One of the cells, uniformly (there is at least one).
Cell PickCell(Random& rng, const std::vector<Cell>& cells) {
    return cells[static_cast<size_t>(rng.Range(0, static_cast<int>(cells.size()) - 1))];
}

void DestroyAllTagged(World& w, const char* tag) {
    for (GameObject* o : w.FindAllWithTag(tag)) w.Destroy(o->handle());
}
}  // namespace

void BoardManager::Awake() {
    if (!RegisterSingleton(this)) return;
    board.Reset(world(), MAXGRID);
}

// ---- Regions and cells ------------------------------------------------------------------------

bool BoardManager::InBorderBand(Cell c) const {
    if (c.x < 0 || c.y < 0 || c.x >= MAXGRID || c.y >= MAXGRID) return false;
    return c.x < 4 || c.x >= MAXGRID - 4 || c.y < 3 || c.y >= MAXGRID - 3;
}

bool BoardManager::InInnerField(Cell c) const {
    return c.x >= 4 && c.x <= MAXGRID - 5 && c.y >= 3 && c.y <= MAXGRID - 4;
}

GameObject& BoardManager::PlaceAt(const Template& t, Cell c, bool record, bool parent) {
    ObjectHandle into = parent ? boardContainer.handle() : ObjectHandle{};
    GameObject& o = world().Instantiate(t, c.ToWorld(), into);
    if (record) board.Set(c, &o);
    return o;
}

bool BoardManager::PlaceInRegion(const Template& t, bool band, LayerMask standing) {
    // Rebuilt for every object, so each one sees the cells taken by the ones before.
    std::vector<Cell> free;
    for (int32_t x = 0; x < MAXGRID; ++x)
        for (int32_t y = 0; y < MAXGRID; ++y)
            if ((!band || InBorderBand({x, y})) && board.Empty({x, y}) &&
                (standing.bits == 0 || !CellQuery(world(), {x, y}, standing)))
                free.push_back({x, y});
    if (free.empty()) return false;
    PlaceAt(t, PickCell(GameRandom(world()), free));
    return true;
}

void BoardManager::PlaceMany(const Template& t, int32_t count, bool band, const char* what, LayerMask standing) {
    if (count <= 0) return;
    if (!t) {
        unplaced_.push_back(std::to_string(count) + " " + what + " (no template)");
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!PlaceInRegion(t, band, standing)) {
            // A region that is full now stays full for the rest of this count.
            unplaced_.push_back(std::to_string(count - i) + " " + what);
            return;
        }
    }
}

std::vector<Cell> BoardManager::TvWallCandidates() const {
    std::vector<Cell> out;
    for (int32_t x = 0; x < MAXGRID; ++x)
        for (int32_t y = 1; y < MAXGRID; ++y)
            if (board.Empty({x, y}) && board.Empty({x, y - 1})) out.push_back({x, y});
    return out;
}

std::vector<Cell> BoardManager::PlayerCandidates() const {
    std::vector<Cell> out;
    for (int32_t x = 0; x < MAXGRID; ++x)
        for (int32_t y = 0; y < MAXGRID; ++y)
            if (InInnerField({x, y}) && board.Empty({x, y})) out.push_back({x, y});
    return out;
}

// The prisoner and the monitor are always placed: with no proper cell left, any cell without
// a wall (and, on a board of nothing but walls, any cell at all) keeps the level playable.
std::vector<Cell> BoardManager::CellsWithoutWall() const {
    std::vector<Cell> out, all;
    for (int32_t x = 0; x < MAXGRID; ++x)
        for (int32_t y = 0; y < MAXGRID; ++y) {
            all.push_back({x, y});
            GameObject* o = board.Get({x, y});
            if (!o || o->tag != Tags::Wall) out.push_back({x, y});
        }
    return out.empty() ? all : out;
}

Cell BoardManager::ChooseOrFallback(std::vector<Cell> candidates, const char* what) {
    bool fallback = candidates.empty();
    if (fallback) candidates = CellsWithoutWall();
    if (candidates.empty()) candidates.push_back({0, 0});  // a board of no cells at all
    Cell c = PickCell(GameRandom(world()), candidates);
    if (fallback) unplaced_.push_back(std::string(what) + " on fallback cell " + c.ToString());
    return c;
}

void BoardManager::ReportUnplaced() {
    if (unplaced_.empty()) return;
    std::string line = "Board incomplete:";
    for (size_t i = 0; i < unplaced_.size(); ++i) line += (i ? ", " : " ") + unplaced_[i];
    unplaced_.clear();
    DebugLogLine(world(), line);
}

void BoardManager::DestroyContainerChildren() {
    GameObject* c = boardContainer.get();
    if (!c) return;
    auto children = c->transform.children;
    // Switched off at once, not only at the frame's end: the old level's mines, bombs and allies
    // take no step and join no turn cycle on the board built in their place.
    for (ObjectHandle h : children) {
        if (GameObject* o = world().Get(h)) o->SetActive(false);
        world().Destroy(h);
    }
}

// ---- A level ----------------------------------------------------------------------------------

void BoardManager::BuildBoardAndStart() {
    DestroyAllTagged(world(), Tags::Card);
    BuildLevel();
    InstantiateTvWallExit();
    InstantiatePlayer();
    ReportUnplaced();
    if (GameFlow* gm = Flow(world())) gm->GAMESTART = true;
}

void BoardManager::InstantiateNewLevel() {
    BuildLevel();
    ReportUnplaced();
}

void BoardManager::BuildLevel() {
    board.Reset(world(), MAXGRID);
    DestroyContainerChildren();
    GenerateWallsAndHoles();
    GenerateEnemies();
    GameObject* p = player.get();
    if (p && tvWallExit) {
        p->SetActive(false);
        PlaceTvWall();
        PlacePlayer();
    }
}

void BoardManager::GenerateWallsAndHoles() {
    PlaceMany(TemplateOf(Objects::wall), MAXWALLS, true, "walls");
    for (Objects cards : {Objects::eyecard, Objects::weaponCard})
        PlaceMany(TemplateOf(cards), State(world()).levelVars[cards], false, Kind(cards).plural);
    PlaceMany(TemplateOf(Objects::oilStain), MAXOIL, false, "oil stains");
}

void BoardManager::GenerateEnemies() {
    // Every enemy kind of the table, in its placing order (the game's draws follow it).
    std::vector<const BoardKind*> enemies;
    for (const BoardKind& k : kBoardKinds)
        if (k.enemy) enemies.push_back(&k);
    std::sort(enemies.begin(), enemies.end(),
              [](const BoardKind* a, const BoardKind* b) { return a->placeOrder < b->placeOrder; });
    for (const BoardKind* k : enemies)
        PlaceMany(TemplateOf(k->code), State(world()).levelVars[k->code], true, k->plural);
}

void BoardManager::InstantiateTvWallExit() {
    if (GameObject* old = tvWallExit.get()) world().Destroy(old->handle());
    Cell c = ChooseOrFallback(TvWallCandidates(), "exit monitor");
    tvWallExit = &PlaceAt(TemplateOf(Objects::tvWall), c, true, false);
}

void BoardManager::PlaceTvWall() {
    GameObject* tv = tvWallExit.get();
    if (!tv) return;
    Cell c = ChooseOrFallback(TvWallCandidates(), "exit monitor");
    board.Set(c, tv);
    tv->SetPosition(c.ToWorld());
}

void BoardManager::InstantiatePlayer() {
    if (GameObject* old = player.get()) world().Destroy(old->handle());
    Cell c = ChooseOrFallback(PlayerCandidates(), "prisoner");
    // His creation resets his state and starts a turn cycle.
    player = &PlaceAt(TemplateOf(Objects::player), c, false, false);
}

void BoardManager::PlacePlayer() {
    GameObject* p = player.get();
    if (!p) return;
    Cell c = ChooseOrFallback(PlayerCandidates(), "prisoner");
    p->SetPosition(c.ToWorld());
    // Switching him on starts the level's first turn cycle; his state and hand carry over.
    p->SetActive(true);
}

// ---- Cards during play ------------------------------------------------------------------------

void BoardManager::SpawnSupplieCard() { SpawnCard(true); }
void BoardManager::SpawnWeaponCard() { SpawnCard(false); }

void BoardManager::SpawnCard(bool supplies) {
    // Only what lies on the floor blocks a drop; characters, mines and traps do not.
    std::vector<Cell> free;
    for (int32_t x = 0; x < MAXGRID; ++x)
        for (int32_t y = 0; y < MAXGRID; ++y) {
            Cell c{x, y};
            if (!CellQuery(world(), c, wallMask) && !CellQuery(world(), c, oilMask) && !CellQuery(world(), c, cardMask))
                free.push_back(c);
        }
    if (!free.empty()) {
        Cell c = PickCell(GameRandom(world()), free);
        bool eye = supplies && GameRandom(world()).Range(0, 99) <= 49;
        if (cardAppearanceTemplate) world().Instantiate(cardAppearanceTemplate, c.ToWorld());
        const Template& card = eye ? TemplateOf(Objects::eyecard) : TemplateOf(Objects::weaponCard);
        if (card) PlaceAt(card, c, false, true);
    }
    if (SoundCues* a = Sounds(world())) a->ReleaseAudio();
}

const Template& BoardManager::TemplateOf(Objects kind) const {
    return templates.Of(kind);
}

// ---- Tutorial and game over -------------------------------------------------------------------

void BoardManager::BuildTutorial() {
    board.Reset(world(), MAXGRID);
    player = &PlaceAt(TemplateOf(Objects::player), {2, 4}, true, false);
    tvWallExit = &PlaceAt(TemplateOf(Objects::tvWall), {4, 9}, true, false);
    if (GameObject* t = tutorialGameobj.get()) t->SetActive(true);
    if (GameFlow* gm = Flow(world())) gm->GAMESTART = true;
}

void BoardManager::SpawnBatEnemyForTutorial() {
    // The grid holds the prisoner's first cell only; wherever he stands now is taken too.
    PlaceMany(TemplateOf(Objects::batEnemy), 1, true, Kind(Objects::batEnemy).plural, LayerSets::characters);
    ReportUnplaced();
}

void BoardManager::GameOverBoard() {
    board.Reset(world(), MAXGRID);
    DestroyContainerChildren();
    DestroyAllTagged(world(), Tags::Card);
    if (GameObject* p = player.get()) world().Destroy(p->handle());
    if (GameObject* tv = tvWallExit.get()) world().Destroy(tv->handle());
    gameObject().SetActive(false);
}

// ---- A saved board ----------------------------------------------------------------------------

void BoardManager::LoadBoardAndStart(const SavedGameboard& saved) {
    board.Reset(world(), MAXGRID);
    // What a saved cell of each layer rebuilds: its kind's template, if the kind is kept in that
    // layer and built again (a lit bomb is not).
    auto rebuilds = [this](Objects k, SavedIn layer) -> const Template* {
        const BoardKind& row = Kind(k);
        return row.savedIn == layer && row.rebuilt ? &TemplateOf(k) : nullptr;
    };
    tvWallExit = ObjectRef();
    player = ObjectRef();
    bool extraMonitor = false, extraPrisoner = false;
    const int32_t n = std::min(MAXGRID, static_cast<int32_t>(kSaveGrid));
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            Cell c{x, y};
            Objects w = saved.world[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (w == Objects::tvWall) {
                // There is one monitor; a second entry would only destroy itself.
                if (tvWallExit)
                    extraMonitor = true;
                else
                    tvWallExit = &PlaceAt(TemplateOf(Objects::tvWall), c, true, false);
            } else if (const Template* t = rebuilds(w, SavedIn::world); t && *t) {
                PlaceAt(*t, c);
            }

            Objects ch = saved.characters[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (ch == Objects::player) {
                if (player)
                    extraPrisoner = true;
                else
                    player = &PlaceAt(TemplateOf(Objects::player), c, true, false);
            } else if (const Template* t = rebuilds(ch, SavedIn::characters); t && *t) {
                PlaceAt(*t, c);
            }
        }
    }
    if (extraMonitor) unplaced_.push_back("a second exit monitor");
    if (extraPrisoner) unplaced_.push_back("a second prisoner");

    if (player) {
        // His creation reset his state; the saved values go over it.
        State(world()).prisoner.stamina = saved.stamina;
        State(world()).prisoner.lifes = saved.lifes;
        State(world()).prisoner.shieldOn = saved.shield;
    } else {
        InstantiatePlayer();
    }
    if (!tvWallExit) InstantiateTvWallExit();
    // A prisoner saved at rest in front of the monitor was served there already: continuing the
    // game does not drop him another card.
    GameObject* p = player.get();
    GameObject* tv = tvWallExit.get();
    auto* monitor = tv ? tv->GetComponent<TeleTvSuppliesAndDoor>() : nullptr;
    if (p && monitor && CellOf(p->position()) == CellOf(tv->position()) - Cell{0, 1}) monitor->busy = true;
    ReportUnplaced();
    if (GameFlow* gm = Flow(world())) {
        gm->GAMESTART = true;
        gm->GAMEPAUSED = false;
    }
}

}  // namespace zarvik
