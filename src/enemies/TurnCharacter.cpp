/*
 * Runs the turn that the board's characters share. BeginTurn spends a stunned turn or lets the
 * kind's Decide set nextPos or an attack; StepTurn then calls Act until TurnEnds clears
 * STARTACTION, the flag that says a turn is under way. Preview runs the same Decide with its
 * random draws replaced by listed choices, so a forecast follows the rules of the real turn. The
 * rest are tools for the kinds: pursuit, free neighbours, lines of fire and the markers that show
 * them.
 */
#include "enemies/TurnCharacter.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "core/BoardConstants.h"
#include "core/BoardKinds.h"
#include "core/CellQuery.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/PrisonerBody.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "enemies/KindSetup.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace zarvik {

namespace {
// Less than half a cell, so a body centred on its cell does not reach into the next one.
constexpr float kBodyRadius = 0.3f;
constexpr int kCharacterOrder = 5;
constexpr int kMarkerOrder = 8;
}  // namespace

void TurnCharacter::MakeBody(GameObject& o, const BoardKind& kind) {
    o.tag = kind.tag;
    o.layer = kind.enemy ? Layers::Enemy : Layers::Allied;
    o.collider = Collider::Circle(kBodyRadius);
    o.body = true;
    o.AddComponent<SpriteRenderer>(kind.sprite, "Board", kCharacterOrder);
    ParticleEffect& stars = o.AddComponent<ParticleEffect>("stars", 1.0f, true);
    EnemyLocker& locker = o.AddComponent<EnemyLocker>();
    locker.starsParticles = &stars;
    Animator& a = o.AddComponent<Animator>();
    a.AddState("Idle", 0.8f, true);
    a.AddState("Attack", 0.4f, false, "Idle");
    a.AddTriggerTransition("", "Attack", "Attack");
}

void TurnCharacter::SetUp(const BoardKind& /*kind*/, const KindSetup& setup) {
    enemySpeed = setup.speed;
}

// Made inactive as a child of its owner; it stays hidden until ShowMarkerAt or LightMarkersOn
// turns it on.
ObjectRef TurnCharacter::Marker(GameObject& owner, Vec3 at, const char* sprite) {
    GameObject& m = owner.world().CreateObject("cursor", at, owner.handle());
    m.AddComponent<SpriteRenderer>(sprite, "Board", kMarkerOrder);
    m.SetActive(false);
    return ObjectRef(&m);
}

// Places one marker per cell of reach in each of four directions: a reach of 2 gives 8 markers, at
// distances 1 and 2.
std::vector<ObjectRef> TurnCharacter::MarkerSet(GameObject& owner, int reach) {
    std::vector<ObjectRef> set;
    Vec3 p = owner.position();
    for (Cell step : {kLeft, kUp, kRight, kDown})
        for (int k = 1; k <= reach; ++k) {
            Vec3 at{p.x + static_cast<float>(step.x * k), p.y + static_cast<float>(step.y * k), 0.0f};
            set.push_back(Marker(owner, at, "cursor_fire"));
        }
    return set;
}

void TurnCharacter::Awake() {
    enemyLocker = gameObject().GetComponent<EnemyLocker>();
    animator = gameObject().GetComponent<Animator>();
    STARTACTION = false;
}

void TurnCharacter::Start() {
    Face();
    KeepAround();
}

void TurnCharacter::BeginTurn() {
    if (STARTACTION) return;  // an action taken back unfinished goes on
    if (Stunned()) {
        // A stunned character spends the whole turn on counting down.
        enemyLocker->SpendLockedTurn();
        // STARTACTION is still false here, so StepTurn skips Act and reports the turn as over.
        return;
    }
    // Set before Decide, because Decide may end the turn at once; set afterwards, it would revive
    // a turn with nowhere to go.
    STARTACTION = true;
    Decide();
}

TurnStep TurnCharacter::StepTurn() {
    if (STARTACTION) Act();
    Face();
    // Comes after Act and Face, so the markers are lined up with where this step left the
    // character.
    KeepAround();
    return STARTACTION ? TurnStep::going : TurnStep::over;
}

bool TurnCharacter::Stunned() const {
    const EnemyLocker* locker = enemyLocker.get(world());
    return locker && locker->lockedTurns != 0;
}

// Runs the real decision code, so nextPos and whatever else Decide writes are overwritten and
// STARTACTION ends up false: call it between turns, not during an action. A stunned character
// yields a single empty outcome.
std::vector<TurnOutcome> TurnCharacter::Preview() {
    std::vector<TurnOutcome> all;
    if (Stunned()) {
        all.emplace_back();
        return all;
    }
    // The decision as its first choice of the draw goes (when it draws at all), then again for
    // each other choice: every outcome once, and nothing drawn from any stream.
    drawChoices_.clear();
    previewDraw_ = kFirstChoice;
    all.push_back(PreviewOnce());
    // Still empty when the decision drew nothing, as with a stab. Choices left from an earlier
    // turn would add repeated outcomes, hence the clear above.
    if (!drawChoices_.empty()) {
        // Each decision sets the choices anew: they are read from a copy.
        previewChoices_.assign(drawChoices_.begin() + 1, drawChoices_.end());
        all.reserve(previewChoices_.size() + 1);
        // With three free cells the choices are 0, 1 and 2: the run above took 0, this loop takes
        // 1 and 2, and three outcomes come back.
        for (int v : previewChoices_) {
            previewDraw_ = v;
            all.push_back(PreviewOnce());
        }
    }
    // Left set, it would make the next real turn reuse the last previewed choice instead of
    // drawing.
    previewDraw_.reset();
    return all;
}

// Callers fill drawChoices_ before they draw, since a preview reads its front, which must exist.
// In a preview lo and hi play no part.
int TurnCharacter::Draw(int lo, int hi) {
    if (!previewDraw_) return Draws().Range(lo, hi);
    return *previewDraw_ == kFirstChoice ? drawChoices_.front() : *previewDraw_;
}

TurnOutcome TurnCharacter::PreviewOnce() {
    // As the turn gate does: the turn is under way, then the kind decides. A decision that
    // ends the turn at once (nowhere to go) leaves nothing to act.
    STARTACTION = true;
    Decide();
    TurnOutcome o;
    if (STARTACTION) {
        if (WillAttack())
            o.hits = AttackCells();
        else
            o.walkTo = WalkTarget(WalkGuard());
    }
    STARTACTION = false;
    return o;
}

// Shared by WalkStep and PreviewOnce, so a previewed walk is barred by the same test as a real
// one.
std::optional<Cell> TurnCharacter::WalkTarget(Cell guard) const {
    if (CellOf(nextPos) == guard || SamePosition(gameObject().position(), nextPos)) return std::nullopt;
    return CellOf(nextPos);
}

void TurnCharacter::WalkStep() {
    // Never onto the prisoner (or the ally's target): the turn is spent standing still; and
    // once on the cell the walk is over.
    if (!WalkTarget(WalkGuard())) {
        TurnEnds();
        // Also reached when the guard cell barred the walk, so a hazard layer's counter drops for
        // that turn too.
        OnWalkEnded();
        return;
    }
    const Vec3 here = gameObject().position();
    if (SoundCues* audio = Sounds(world())) audio->WalkAudio();
    Vec3 to{nextPos.x, nextPos.y, 0.0f};
    // The step scales with frame time: at speed 2, a frame of 0.1 seconds covers 0.2 cells.
    Vec3 step = MoveTowards({here.x, here.y, 0.0f}, to, enemySpeed * DeltaTime(world()));
    gameObject().SetPosition(step);
}

void TurnCharacter::TurnEnds() {
    STARTACTION = false;
}

void TurnCharacter::PickRandom(const std::vector<Cell>& cells) {
    // With the turn ended here Act is not reached, so OnWalkEnded does not run and a hazard
    // layer's counter stays as it was.
    if (cells.empty()) {
        TurnEnds();
        return;
    }
    int last = static_cast<int>(cells.size()) - 1;
    drawChoices_.resize(cells.size());
    for (int i = 0; i <= last; ++i) drawChoices_[static_cast<size_t>(i)] = i;
    nextPos = cells[static_cast<size_t>(Draw(0, last))].ToWorld();
}

// Expects n as left, up, right, down. From (2,2) toward (5,1), right and down lead closer: a low
// draw tries right, down, up, left, and a high draw tries down, right, left, up.
void TurnCharacter::Pursue(Cell own, Cell target, const std::array<Cell, 4>& n,
                           LayerMask blockers) {
    const Cell& left = n[0];
    const Cell& up = n[1];
    const Cell& right = n[2];
    const Cell& down = n[3];
    Cell towardX = target.x < own.x ? left : right;
    Cell awayX = target.x < own.x ? right : left;
    Cell towardY = target.y < own.y ? down : up;
    Cell awayY = target.y < own.y ? up : down;

    // The draw splits at 50: any value below stands for the low half, 50 for the high one.
    constexpr int kSplit = 50;
    // Set before the draw for the sake of previews: 0 takes the low branch, while 50 is not below
    // 50 and takes the high one.
    drawChoices_ = {0, kSplit};
    std::array<Cell, 4> order;
    if (Draw(0, 99) < kSplit) {
        // A low draw prefers the horizontal step toward the prisoner.
        if (target.x == own.x)
            order = {towardY, left, right, awayY};
        else
            order = {towardX, towardY, awayY, awayX};
    } else {
        // A high draw prefers the vertical step toward the prisoner.
        if (target.y == own.y)
            order = {towardX, up, down, awayX};
        else
            order = {towardY, towardX, awayX, awayY};
    }
    // The first free cell wins, even one that leads away. With all four blocked, nextPos keeps the
    // own cell that OpenWatch gave it.
    for (Cell c : order) {
        if (Free(c, blockers)) {
            nextPos = c.ToWorld();
            return;
        }
    }
    TurnEnds();
}

void TurnCharacter::ClampedWatch::WatchTheBoard() {
    enemyLayer = LayerSets::enemy;
    wallLayer = LayerSets::wall;
    alliedLayer = LayerSets::allied;
}

Cell TurnCharacter::OpenWatch(ClampedWatch& w) {
    // Cleared each time, or an attack marked last turn would carry over into this decision.
    w.attackPlayer = false;
    ReadPlayerCell(w.player, w.playerPos);
    Cell own = OwnCell();
    nextPos = own.ToWorld();  // until a move is chosen it stays where it is
    const int32_t size = MaxGrid();
    // At the border a clamped neighbour is the own cell: from (0,3), left gives (0,3) again.
    w.leftDir = ClampToBoard(own + kLeft, size);
    w.upDir = ClampToBoard(own + kUp, size);
    w.rightDir = ClampToBoard(own + kRight, size);
    w.downDir = ClampToBoard(own + kDown, size);
    return own;
}

void TurnCharacter::StrikeOrPursue(ClampedWatch& w) {
    Cell own = OpenWatch(w);
    std::array<Cell, 4> n = w.Neighbours();
    // Diagonal cells are not in n, so a prisoner one cell off both ways is pursued, not struck.
    if (std::find(n.begin(), n.end(), w.playerPos) != n.end()) {
        w.attackPlayer = true;
        return;
    }
    Pursue(own, w.playerPos, n, w.Blockers());
}

void TurnCharacter::PickFreeNeighbour(std::vector<Cell>& emptyPositions, LayerMask blockers) {
    nextPos = gameObject().position();
    emptyPositions.clear();
    Cell own = OwnCell();
    const int32_t size = MaxGrid();
    for (Cell step : {kLeft, kUp, kRight, kDown}) {
        Cell c = own + step;
        // Cells off the board are dropped here, not clamped, so a corner offers at most two
        // candidates.
        if (!OnBoard(c, size)) continue;
        if (Free(c, blockers)) emptyPositions.push_back(c);
    }
    PickRandom(emptyPositions);
}

std::vector<Cell> TurnCharacter::HazardCells() const {
    if (SamePosition(nextPos, gameObject().position())) return {};
    return {CellOf(nextPos)};
}

void TurnCharacter::LineOfFireCursors::ShowCursors() {
    LightMarkersOn(cursors, attackDirection);
}

void TurnCharacter::LineOfFireCursors::HideCursors() {
    DarkenMarkers(cursors);
}

// Records each marker's offset from origin, so cursors must already be filled: a marker at (4,2)
// with origin (3,2) is kept as (1,0).
void TurnCharacter::LineOfFireCursors::TakeCursorPlaces(Vec3 origin) {
    attackDirection.clear();
    // The marker set sits around the character and walks with it.
    cursorPlaces_.Clear();
    for (const ObjectRef& m : cursors)
        if (GameObject* o = m.get()) cursorPlaces_.Add(*o, o->position() - origin);
}

void TurnCharacter::LineOfFireCursors::KeepCursorsAround(Vec3 origin) {
    cursorPlaces_.LineUp(origin);
}

// Fills attackDirection even when the shot is blocked; the result tells whether the cells are
// free, and is true for an empty line.
bool TurnCharacter::LineOfFireCursors::AimAt(const TurnCharacter& self, Cell own, Cell target, int32_t reach,
                                             LayerMask blockers) {
    LineOfFire(own, target, reach, attackDirection);
    return std::all_of(attackDirection.begin(), attackDirection.end(), [&](Cell c) { return self.Free(c, blockers); });
}

void TurnCharacter::FaceColumn(int32_t column) {
    Vec3& s = gameObject().transform.localScale;
    // A negative x scale mirrors the sprite: at x 3 with column 1 it is -1. On the same column it
    // is 1.
    s.x = gameObject().position().x > static_cast<float>(column) ? -1.0f : 1.0f;
    s.y = 1.0f;
    s.z = 1.0f;
}

void TurnCharacter::SetAttackTrigger() {
    if (Animator* a = animator.get()) a->SetTrigger("Attack");
}

void TurnCharacter::ShowMarkerAt(const ObjectRef& marker, Cell c) {
    if (GameObject* m = marker.get()) {
        m->SetPosition(c.ToWorld());
        m->SetActive(true);
    }
}

void TurnCharacter::HideMarker(const ObjectRef& marker) {
    if (GameObject* m = marker.get()) m->SetActive(false);
}

// Leaves out the own cell and includes the target. From (2,4) to (5,4) with reach 3, d is -3 and
// the line is (3,4), (4,4), (5,4); with reach 2 it stays empty. When both cells are the same, both
// blocks run and add nothing.
void TurnCharacter::LineOfFire(Cell own, Cell target, int32_t reach, std::vector<Cell>& line) {
    line.clear();
    if (target.y == own.y) {
        int32_t d = own.x - target.x;
        if (std::abs(d) <= reach) {
            int32_t step = d >= 1 ? -1 : 1;
            for (int32_t x = own.x + step; x != target.x + step; x += step)
                line.push_back({x, own.y});
        }
    }
    if (target.x == own.x) {
        int32_t d = own.y - target.y;
        if (std::abs(d) <= reach) {
            int32_t step = d >= 1 ? -1 : 1;
            for (int32_t y = own.y + step; y != target.y + step; y += step)
                line.push_back({own.x, y});
        }
    }
}

void TurnCharacter::LightMarkersOn(const std::vector<ObjectRef>& markers,
                                   const std::vector<Cell>& cells) {
    for (const ObjectRef& ref : markers) {
        GameObject* m = ref.get();
        if (!m || m->activeSelf()) continue;
        // Matched by the cell a marker stands on now, which is why the set must be kept lined up
        // around its owner.
        if (std::find(cells.begin(), cells.end(), CellOf(m->position())) != cells.end())
            m->SetActive(true);
    }
}

void TurnCharacter::DarkenMarkers(const std::vector<ObjectRef>& markers) {
    for (const ObjectRef& m : markers) HideMarker(m);
}

Cell TurnCharacter::OwnCell() const {
    return CellOf(gameObject().position());
}

int32_t TurnCharacter::MaxGrid() const {
    BoardManager* bm = BoardManager::In(world());
    return bm ? bm->MAXGRID : kBoardSize;
}

// Needs a size of at least 1, since std::clamp requires its upper bound not to be below the lower.
Cell TurnCharacter::ClampToBoard(Cell c, int32_t size) {
    int32_t hi = size - 1;
    return {std::clamp(c.x, 0, hi), std::clamp(c.y, 0, hi)};
}

GameObject* TurnCharacter::At(Cell c, LayerMask mask) const {
    return world().OverlapCircle(c.ToWorld2(), kCellQueryRadius, mask);
}

bool TurnCharacter::Free(Cell c, LayerMask blockers) const {
    return At(c, blockers) == nullptr;
}

void TurnCharacter::ReadPlayerCell(ObjectRef& player, Cell& playerPos) const {
    // With no prisoner found, both outputs keep their old values and the decision goes on with the
    // last cell read.
    if (GameObject* p = world().FindWithTag(Tags::Player)) {
        player = ObjectRef(p);
        playerPos = CellOf(p->position());
    }
}

Random& TurnCharacter::Draws() const {
    return world().services().random;
}

PrisonerBody* TurnCharacter::Prisoner(const ObjectRef& player) {
    GameObject* p = player.get();
    return p ? p->GetComponent<PrisonerBody>() : nullptr;
}

bool TurnCharacter::PrisonerInvisible() const {
    return State(world()).prisoner.invisible != 0;
}

}  // namespace zarvik
