/*
 * Runs the prisoner's turn from touch to finished action. While MayAim holds, StepTurn takes the
 * action from the hand's active card and CheckInput turns a slide into a target cell, a path and
 * STARTACTION. From then on RunActionStep calls the card table's method for that action on each
 * step, until EndAction settles the costs and raises actionEnded_, which StepTurn answers as the
 * end of the turn. A jump is finished within the aiming step. The stages share the prisoner state,
 * where actionPosition equal to playerStartPos means that there is no target.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/BoardConstants.h"
#include "core/CardTable.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/LabelCues.h"
#include "core/MedalCues.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "hazards/BombScript.h"
#include "hazards/MineScript.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace zarvik {

namespace {
// The reach scans and the jump take 9 as the board's last index.
constexpr int kLastIndex = kBoardSize - 1;

void AddScore(World& world, int32_t points) {
    if (ScoreKeeper* s = Score(world)) s->AddScore(points);
}

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

bool IsWeaponCard(const CardController* card) { return card && card->type == CardType::WeaponCard; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The end of an action

void PlayerController::EndAction() {
    // The card is paid for here and not while aiming, so a gesture that starts nothing costs
    // nothing. ACTION falls back to walk along with the card. A plain walk has no card and has
    // already paid per cell in WalkAction.
    PrisonerState& prisoner = State(world()).prisoner;
    if (CardController* card = prisoner.cardScript.get()) {
        prisoner.stamina -= card->staminaNumber;
        card->DisableAndDestroy();
        prisoner.cardsSpent += 1;
        prisoner.ACTION = CardSubject::walk;
    }
    prisoner.direction = {};
    prisoner.actionPosition = prisoner.playerStartPos;
    prisoner.STARTACTION = false;
    prisoner.singleActionMade = false;
    // Raised only in his own turn; a flag left over from outside it would end his next turn at
    // once.
    if (holdsTurn()) actionEnded_ = true;
    if (SoundCues* a = Sounds(world())) a->StopWalkAudio();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void PlayerController::Awake() {
    // A new prisoner starts fresh; a restored game overwrites these from the saved board (which
    // keeps no invisibility: a continued game starts seen, as a new one does).
    State(world()).prisoner.lifes = 3;
    State(world()).prisoner.stamina = 100;
    State(world()).prisoner.shieldOn = false;
    State(world()).prisoner.invisible = 0;
    followers_.Clear();
    // Offsets are measured now, so the children must already stand in their places around him.
    CollectFollowers(gameObject());
}

void PlayerController::OnEnable() {
    PrisonerState& prisoner = State(world()).prisoner;
    CreateEffect(shovelExplosion, gameObject().position());
    // Start and target are set to the same cell, so nothing is pending when he appears.
    prisoner.playerStartPos = PlayerCell();
    prisoner.direction = {};
    prisoner.actionPosition = prisoner.playerStartPos;
    prisoner.STARTACTION = false;
    if (GameObject* cam = world().FindByName("MainCamera"))
        if (auto* a = cam->GetComponent<Animator>()) a->SetTrigger("Tilt");
    if (GameFlow* gm = Flow(world())) gm->PrepareTurnManager();
}

void PlayerController::Start() {
    if (BoardManager* bm = BoardManager::In(world())) gridLength = bm->MAXGRID;
}

bool PlayerController::EveryFrame() {
    const PrisonerState& prisoner = State(world()).prisoner;
    // Asked again by this frame's step, which comes right after and changes nothing of it first.
    KeepChildrenWithPlayer(MayAim());

    if (GameObject* cloak = invisibleTovel.get()) cloak->SetActive(prisoner.invisible > 0);

    if (ParticleEffect* stars = starsParticles.get()) {
        if (LOCKED) {
            // Started only when idle, so the effect is not restarted every frame. LOCKED is
            // lowered by the next touch that CheckInput handles.
            if (!stars->IsPlaying()) stars->Play();
        } else {
            stars->Stop();
        }
    }
    return true;
}

TurnStep PlayerController::StepTurn() {
    PrisonerState& prisoner = State(world()).prisoner;
    if (MayAim()) {
        // ACTION comes first because CheckInput uses it to choose between slide and jump and to
        // set the reach.
        prisoner.ACTION = CheckActionCard();
        CheckInput();
    }

    // Checked after aiming, so a release handled just above already runs its first action step in
    // this call.
    if (prisoner.STARTACTION && prisoner.lifes > 0 && prisoner.stamina > 0) RunActionStep();
    if (!actionEnded_) return TurnStep::going;
    // The flag is used up here, so one EndAction ends one turn.
    actionEnded_ = false;
    return TurnStep::over;
}

// STARTACTION shuts aiming out while an action runs, so the card and the target cannot change
// under it.
bool PlayerController::MayAim() const {
    const GameFlow* gm = Flow(world());
    const PrisonerState& prisoner = State(world()).prisoner;
    return gm && holdsTurn() && !gm->GAMEPAUSED && !prisoner.STARTACTION && prisoner.lifes > 0 && prisoner.stamina > 0;
}

// Called again on every step until EndAction lowers STARTACTION, so a method in the table either
// ends the action in one call or, like WalkAction, carries on from saved progress.
void PlayerController::RunActionStep() {
    // The jump lands in the aiming step, and nothing is never started.
    if (const CardKind* row = FindCard(State(world()).prisoner.ACTION); row && row->act) (this->*(row->act))();
}

// Looks the sound up by ACTION, so it must be called before EndAction, which sets ACTION back to
// walk.
void PlayerController::ActionSound() {
    const CardKind* row = FindCard(State(world()).prisoner.ACTION);
    if (SoundCues* a = Sounds(world()); a && row && row->sound) (a->*(row->sound))();
}

// His markers, body and cloaks are children, and children do not move with their parent: they
// keep the place they were given around him, lined up at the start of every frame. The hidden
// markers' cells are read only by the aim: while he walks (or waits for his turn) they wait for
// their place until they are shown, or until he may aim again.
void PlayerController::KeepChildrenWithPlayer(bool mayAim) {
    followers_.LineUp(gameObject().position(), mayAim);
}

void PlayerController::CollectFollowers(const GameObject& o) {
    for (ObjectHandle h : o.transform.children) {
        GameObject* child = world().Get(h);
        if (!child) continue;
        // The offset is taken from the prisoner, not from the direct parent, so deeper descendants
        // line up without regard to order.
        followers_.Add(*child, child->position() - gameObject().position());
        CollectFollowers(*child);
    }
}

// ---------------------------------------------------------------------------------------------
// Hits and the end of the game

void PlayerController::ReceiveAttackFromEnemy(const std::string& by) {
    PrisonerState& prisoner = State(world()).prisoner;
    prisoner.lastHitBy = by;
    DebugLogLine(world(), "ReceivedAttack");
    // Told before the shield falls, so the label knows whether this blow was blocked.
    if (LabelCues* l = Labels(world())) l->PrisonerStruck(by, prisoner.shieldOn);
    // The shield takes the whole blow and is gone; no life is lost and no hurt sound plays.
    if (prisoner.shieldOn) {
        prisoner.shieldOn = false;
        return;
    }
    if (ParticleEffect* hit = hitParticles.get()) hit->Play();
    // Reaching zero does not start the death here; it bars him from aiming and acting through
    // MayAim and StepTurn.
    prisoner.lifes -= 1;
    if (SoundCues* a = Sounds(world())) a->DamageAudio();
}

void PlayerController::Die() {
    if (Animator* a = animator.get()) a->SetTrigger("Die");
    if (SoundCues* a = Sounds(world())) a->DamageAudio();
}

void PlayerController::Surrend() {
    if (Animator* a = animator.get()) a->SetTrigger("Surrend");
}

// ---------------------------------------------------------------------------------------------
// Aiming

CardSubject PlayerController::CheckActionCard() {
    CardBoardManager* hand = CardBoardManager::In(world());
    CardController* card = hand ? hand->ACTIONCARD.get() : nullptr;
    // Set even when there is no card, so cardScript and ACTION describe the same choice.
    State(world()).prisoner.cardScript.Set(card);
    return card ? card->subject : CardSubject::walk;
}

void PlayerController::CheckInput() {
    PrisonerState& prisoner = State(world()).prisoner;
    // A jump is aimed by tapping a marked cell, so it skips the slide handling below.
    if (prisoner.ACTION == CardSubject::shoes) {
        if (CardController* card = prisoner.cardScript.get()) JumpAction(card->effectBound);
        return;
    }
    const Input& input = world().input;
    if (input.touchCount == 0 || prisoner.STARTACTION) return;
    LOCKED = false;
    touch = input.GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            prisoner.direction = {};
            // Forgotten at each press, so the refusal message below speaks only of the current
            // slide.
            wanted_.reset();
            touchStartPos = world().camera.ScreenToWorldPoint(touch.position).xy();
            // Only a press that begins on the grid may aim; otherwise the moves that follow are
            // ignored.
            gridHitted = world().OverlapPoint(touchStartPos, gridLayer) != nullptr;
            break;
        case TouchPhase::Moved:
            if (gridHitted) {
                CardController* card = prisoner.cardScript.get();
                // A walk may reach across the whole board and is cut short by what stands in the
                // way; a card reaches only as far as its effectBound.
                int cardDistance = prisoner.ACTION == CardSubject::walk ? gridLength : (card ? card->effectBound : 0);
                RenderDirection(cardDistance);
            }
            break;
        case TouchPhase::Ended:
            // Leaves the target, the direction and wanted_ alone, as the check below still reads
            // them.
            ResetInput();
            // A slide toward a cell the first cell that way stops him short of: nothing starts,
            // and the board says why.
            if (wanted_ && *wanted_ != prisoner.playerStartPos && prisoner.actionPosition == prisoner.playerStartPos &&
                prisoner.ACTION != CardSubject::nothing)
                if (LabelCues* l = Labels(world())) l->MoveRefused(prisoner.playerStartPos, prisoner.direction);
            // Must follow the message above, since it clears the direction when there is no
            // target.
            CreatePositionsPathAndAction();
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled:
            break;
    }
}

void PlayerController::RenderDirection(int cardDistance) {
    PrisonerState& prisoner = State(world()).prisoner;
    // Refreshed on every move, because the clamping below relies on these bounds and on
    // playerStartPos.
    CheckWallAndEnemiesBound(cardDistance);
    Vec2 now = world().camera.ScreenToWorldPoint(touch.position).xy();
    float dx = now.x - touchStartPos.x;
    float dy = now.y - touchStartPos.y;

    // Chosen once per gesture; a tie aims vertically.
    if (prisoner.direction == Cell{}) {
        // If the first move goes right, a later swing upward still aims along the row. With no
        // movement at all the direction stays open for the next move.
        if (std::abs(dx) > std::abs(dy)) {
            if (dx > 0)
                prisoner.direction = kRight;
            else if (dx < 0)
                prisoner.direction = kLeft;
        } else {
            if (dy > 0)
                prisoner.direction = kUp;
            else if (dy < 0)
                prisoner.direction = kDown;
        }
    }

    // The slide is scaled before rounding: from x = 4, two cells to the right with a factor of 1.5
    // aim at x = 7. Both axes are worked out here; the clamp below removes the one not aimed
    // along.
    prisoner.actionPosition = {RoundToCell(static_cast<float>(prisoner.playerStartPos.x) + dx * multiplyTouchFactor),
                               RoundToCell(static_cast<float>(prisoner.playerStartPos.y) + dy * multiplyTouchFactor)};

    bool horizontal = prisoner.direction == kRight || prisoner.direction == kLeft;
    bool vertical = prisoner.direction == kUp || prisoner.direction == kDown;
    // Noted before clamping, so that on release a slide that was blocked can be told from one that
    // went nowhere.
    if (horizontal) wanted_ = Cell{prisoner.actionPosition.x, prisoner.playerStartPos.y};
    if (vertical) wanted_ = Cell{prisoner.playerStartPos.x, prisoner.actionPosition.y};
    if (horizontal || vertical) {
        Cell lo = horizontal ? horMin : vertMin;
        Cell hi = horizontal ? horMax : vertMax;
        // Both bounds carry his own row or column, so clamping also straightens the aim. At (4,4)
        // with bounds (2,4) and (6,4), a slide to (8,5) becomes (6,4).
        prisoner.actionPosition.x = ClampInt(prisoner.actionPosition.x, lo.x, hi.x);
        prisoner.actionPosition.y = ClampInt(prisoner.actionPosition.y, lo.y, hi.y);
        for (const ObjectRef& marker : cursors) {
            GameObject* m = marker.get();
            if (!m) continue;
            Cell mc = CellOf(m->position());
            int32_t v = horizontal ? mc.x : mc.y;
            int32_t from = horizontal ? prisoner.playerStartPos.x : prisoner.playerStartPos.y;
            int32_t to = horizontal ? prisoner.actionPosition.x : prisoner.actionPosition.y;
            // His own cell is left out and the target included: from 4 to 6 shows 5 and 6, from 4
            // to 2 shows 3 and 2. Markers on the other axis have v equal to from, so they are
            // hidden.
            ShowMarker(marker, (from < v && v <= to) || (to <= v && v < from));
        }
    }

    // Sliding back to his own cell lowers the weapon, because no target is left; BodyController
    // turns the flag into the pose.
    if (CardController* card = prisoner.cardScript.get())
        prisoner.aiming = IsWeaponCard(card) && prisoner.actionPosition != prisoner.playerStartPos;
}

void PlayerController::CheckWallAndEnemiesBound(int maxDistance) {
    PrisonerState& prisoner = State(world()).prisoner;
    // Measured from where he stands now, and stored as the new start. An oil slide in the middle
    // of a walk depends on this.
    Cell s = PlayerCell();
    prisoner.playerStartPos = s;
    // The plain reach, which may run off the board until the scans narrow it at the end.
    horMax = {s.x + maxDistance, s.y};
    horMin = {s.x - maxDistance, s.y};
    vertMax = {s.x, s.y + maxDistance};
    vertMin = {s.x, s.y - maxDistance};

    BoardManager* bm = BoardManager::In(world());
    // The shovel has to be able to target a wall, so walls do not stop it.
    bool wallsStop = prisoner.ACTION != CardSubject::shovel;
    // Supply walks stop one cell before a character; everything else may target the character.
    const CardKind* row = FindCard(prisoner.ACTION);
    bool beforeCharacters = row && row->walks;

    // Walks outward from him one cell at a time; answers the first stop, or `edge`.
    auto scan = [&](Cell step, int32_t cells, int32_t edge) {
        // From x = 4 with a wall at 7 the answer is 6. With a character at 7, a weapon gets 7 and
        // a supply walk 6. Something that stops him right beside him gives his own cell, which
        // leaves no target on that side.
        for (int32_t k = 1; k <= cells; ++k) {
            Cell c{s.x + step.x * k, s.y + step.y * k};
            Cell back{c.x - step.x, c.y - step.y};
            bool stopped = false;
            Cell stop{};
            if (wallsStop && bm) {
                GameObject* o = bm->board.Get(c);
                if (o && o->tag == Tags::Wall) {
                    stop = back;
                    stopped = true;
                }
            }
            // Checked after the wall, so a character in the same cell decides the stop.
            if (CellQuery(world(), c, enemyLayer) || CellQuery(world(), c, alliedLayer)) {
                stop = beforeCharacters ? back : c;
                stopped = true;
            }
            if (stopped) return step.x != 0 ? stop.x : stop.y;
        }
        return edge;
    };
    // Each count is the number of cells to that edge: at x = 4 on a grid of 10, four to the left
    // and five to the right.
    int32_t leftStop = scan(kLeft, s.x, 0);
    int32_t downStop = scan(kDown, s.y, 0);
    int32_t rightStop = scan(kRight, gridLength - 1 - s.x, kLastIndex);
    int32_t upStop = scan(kUp, gridLength - 1 - s.y, kLastIndex);

    // The nearer of reach and stop wins: from x = 4, a reach of 3 gives 7, and a stop at 6 cuts it
    // to 6.
    horMax = {std::min(rightStop, horMax.x), s.y};
    horMin = {std::max(leftStop, horMin.x), s.y};
    vertMax = {s.x, std::min(upStop, vertMax.y)};
    vertMin = {s.x, std::max(downStop, vertMin.y)};
}

void PlayerController::ResetInput() {
    PrisonerState& prisoner = State(world()).prisoner;
    gridHitted = false;
    // The shot is flagged on release, while the target is still set. A jump comes through here
    // too, but its target equals the start, so it raises nothing.
    if (IsWeaponCard(prisoner.cardScript.get()) && prisoner.actionPosition != prisoner.playerStartPos)
        prisoner.shoot = true;
    for (const ObjectRef& m : cursors) ShowMarker(m, false);
    for (const ObjectRef& m : jumpGrid) ShowMarker(m, false);
    prisoner.aiming = false;
}

void PlayerController::CreatePositionsPathAndAction() {
    PrisonerState& prisoner = State(world()).prisoner;
    // `nothing` is no action at all: starting it would hold the turn for ever.
    if (prisoner.actionPosition == prisoner.playerStartPos || prisoner.ACTION == CardSubject::nothing) {
        prisoner.direction = {};
        return;
    }
    if (prisoner.ACTION == CardSubject::walk) SetRun(true);
    positionsToNext = PathCells(prisoner.playerStartPos, prisoner.actionPosition);
    // An oil slide replaces the path halfway through a walk, so the count must start over.
    positionIndex = 0;
    prisoner.STARTACTION = true;
}

// Leaves out the first cell and includes the last: (2,3) to (5,3) gives (3,3), (4,3), (5,3). The
// ends must share a row or a column, as the clamped aim ensures, because the same number of steps
// is taken on both axes. Equal ends give an empty path.
std::vector<Cell> PlayerController::PathCells(Cell from, Cell to) {
    Cell d = to - from;
    Cell step{Sign(d.x), Sign(d.y)};
    int32_t n = std::max(std::abs(d.x), std::abs(d.y));
    std::vector<Cell> path;
    path.reserve(static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) path.push_back({from.x + step.x * k, from.y + step.y * k});
    return path;
}

// ---------------------------------------------------------------------------------------------
// Walking

void PlayerController::WalkAction() {
    // Moves him a little on each call and keeps its place in positionIndex. Reaching a cell takes
    // two calls: one moves him onto the centre, and the next finds him there, counts the cell and
    // looks at what lies on it.
    PrisonerState& prisoner = State(world()).prisoner;
    if (prisoner.actionPosition == prisoner.playerStartPos) {
        // An oil slide that found no room.
        SetRun(false);
        EndAction();
        return;
    }
    if (SoundCues* a = Sounds(world())) a->WalkAudio();
    // Checked before the index is used below.
    if (positionIndex < 0 || positionIndex >= static_cast<int32_t>(positionsToNext.size())) {
        // No cell left to walk to: the path is spent.
        SetRun(false);
        EndAction();
        return;
    }
    Vec3 target = positionsToNext[static_cast<size_t>(positionIndex)].ToWorld();
    GameObject& me = gameObject();
    if (!SamePosition(me.position(), target)) {
        // Scaling by the frame time keeps his pace even at different frame rates, and MoveTowards
        // does not pass the target.
        Vec3 next = MoveTowards(me.position(), target, playerSpeed * DeltaTime(world()));
        next.z = 0;
        me.SetPosition(next);
    } else {
        me.SetPosition(target);  // he rests on the cell centre
        positionIndex += 1;
        // Every cell costs one, slides included, and a supply card's own cost is added in
        // EndAction: three cells with a card of 5 cost 8.
        prisoner.stamina -= 1;
        CheckWhatIsBehindAndNext();
    }
    // The call above may have ended the walk or laid a new path. STARTACTION is tested again so
    // that a walk stopped by a trap is not ended twice.
    if (prisoner.STARTACTION && positionIndex == static_cast<int32_t>(positionsToNext.size())) {
        SetRun(false);
        EndAction();
    }
}

bool PlayerController::StopsWalkOn(Cell c) const {
    return CellQuery(world(), c, trapLayer) || CellQuery(world(), c, mineLayer);
}

void PlayerController::CheckWhatIsBehindAndNext() {
    PrisonerState& prisoner = State(world()).prisoner;
    Cell c = PlayerCell();
    if (StopsWalkOn(c)) {
        // A trap holds him by itself; a mine goes off at its own turn.
        SetRun(false);
        gameObject().SetPosition(c.ToWorld());
        // Drops the rest of the path; a supply card is still spent.
        EndAction();
        return;
    }
    if (!CellQuery(world(), c, oilLayer)) return;

    SetRun(false);
    // positionIndex already counts this cell: two cells walked of five leave 3, and the slide may
    // then reach 4.
    int32_t remaining = static_cast<int32_t>(positionsToNext.size()) - positionIndex;
    // Also makes the oil cell the new start, so a slide that ends on it counts as having no room.
    CheckWallAndEnemiesBound(remaining + 1);
    Random& r = GameRandom(world());
    Cell slide{r.Range(0, gridLength - 2), r.Range(0, gridLength - 2)};
    if (r.Range(0, 99) < 50) {
        // A random cell is pressed onto his row, or below onto his column, within the bounds, so
        // he slides straight and halts at obstacles. At (4,4) with x from 2 to 6, a pick of (8,1)
        // becomes (6,4).
        slide = {ClampInt(slide.x, horMin.x, horMax.x), ClampInt(slide.y, horMin.y, horMax.y)};
        prisoner.direction = slide.x < c.x ? kLeft : kRight;
    } else {
        slide = {ClampInt(slide.x, vertMin.x, vertMax.x), ClampInt(slide.y, vertMin.y, vertMax.y)};
        prisoner.direction = slide.y < c.y ? kDown : kUp;
    }
    prisoner.actionPosition = slide;
    // ACTION is unchanged, so the same walking method carries on along the new path. If the slide
    // has no room, STARTACTION stays up and WalkAction ends the walk.
    CreatePositionsPathAndAction();
}

// ---------------------------------------------------------------------------------------------
// Weapons

GameObject* PlayerController::EnemyOrAllyOn(Cell c) const {
    // An enemy is found before an ally when both stand on the cell.
    if (GameObject* e = CellQuery(world(), c, enemyLayer)) return e;
    return CellQuery(world(), c, alliedLayer);
}

void PlayerController::StabEnemy() {
    PrisonerState& prisoner = State(world()).prisoner;
    ActionSound();
    if (GameObject* target = EnemyOrAllyOn(prisoner.actionPosition)) {
        CreateEffect(enemyExplosion, prisoner.actionPosition.ToWorld());
        if (enemyLayer.Contains(target->layer)) {
            CountMedal(world(), "zarvik.knifer");
            CountMedal(world(), "zarvik.killer");
            // The card's reach doubles as the score for the hit. The card is read before EndAction
            // gives it up.
            if (CardController* card = prisoner.cardScript.get()) AddScore(world(), card->effectBound);
        } else {
            // Striking an ally costs points and earns no medal.
            AddScore(world(), -100);
        }
        world().Destroy(target->handle());
    } else if (LabelCues* l = Labels(world())) {
        l->Missed(prisoner.actionPosition);
    }
    // A miss ends the action as well, so the card is spent either way.
    EndAction();
}

void PlayerController::ShootEnemy() {
    PrisonerState& prisoner = State(world()).prisoner;
    ActionSound();
    if (GameObject* target = EnemyOrAllyOn(prisoner.actionPosition)) {
        CreateEffect(enemyExplosion, prisoner.actionPosition.ToWorld());
        // Read before Destroy, so the target is not touched afterwards.
        bool enemy = enemyLayer.Contains(target->layer);
        world().Destroy(target->handle());
        if (enemy) {
            if (CardController* card = prisoner.cardScript.get()) AddScore(world(), card->effectBound);
            CountMedal(world(), "zarvik.gunner");
            CountMedal(world(), "zarvik.killer");
        } else {
            AddScore(world(), -100);
        }
    } else if (LabelCues* l = Labels(world())) {
        l->Missed(prisoner.actionPosition);
    }
    EndAction();
}

void PlayerController::UseBaton() {
    ActionSound();
    if (GameObject* target = EnemyOrAllyOn(State(world()).prisoner.actionPosition)) {
        // Someone without a lock component is left as he is, but the card and the turn are still
        // used up.
        if (auto* locker = target->GetComponent<EnemyLocker>()) locker->AddLock();
    } else if (LabelCues* l = Labels(world())) {
        l->Missed(State(world()).prisoner.actionPosition);
    }
    EndAction();
}

void PlayerController::LaunchBombOrMine(const Template& t) {
    PrisonerState& prisoner = State(world()).prisoner;
    // Lets one started action throw only once.
    if (!prisoner.STARTACTION) return;
    ActionSound();
    prisoner.STARTACTION = false;
    // The thrown object starts at his own place and is told its target below, before EndAction
    // resets actionPosition.
    GameObject& thrown = world().Instantiate(t, gameObject().position());
    if (thrown.tag == Tags::Bomb) {
        CountMedal(world(), "zarvik.bomber");
        if (auto* bomb = thrown.GetComponent<BombScript>()) bomb->LaunchBomb(prisoner.actionPosition);
    } else {
        // Anything not tagged as a bomb is counted as a mine.
        CountMedal(world(), "zarvik.miner");
        if (auto* mine = thrown.GetComponent<MineScript>()) mine->LaunchBomb(prisoner.actionPosition);
    }
    EndAction();
}

// Searches a square around him, cut off at the board's edges: from (1,5) with a bound of 2, x runs
// 0 to 3 and y 3 to 7, so 20 cells are tried. Walls and enemies rule a cell out; allies, traps and
// mines do not. His own cell passes as well.
std::vector<Cell> PlayerController::JumpLandingCells(Cell s, int cardBound) const {
    std::vector<Cell> out;
    for (int32_t x = std::max(0, s.x - cardBound); x <= std::min(kLastIndex, s.x + cardBound); ++x)
        for (int32_t y = std::max(0, s.y - cardBound); y <= std::min(kLastIndex, s.y + cardBound); ++y)
            if (!CellQuery(world(), {x, y}, wallLayer) && !CellQuery(world(), {x, y}, enemyLayer))
                out.push_back({x, y});
    return out;
}

// Runs on every aiming step while the shoes are chosen, so the landing cells follow the board as
// it is now.
void PlayerController::JumpAction(int cardBound) {
    PrisonerState& prisoner = State(world()).prisoner;
    Cell s = PlayerCell();
    prisoner.playerStartPos = s;
    // With the target equal to the start, the ResetInput calls below cannot raise the shoot flag.
    prisoner.actionPosition = s;
    std::vector<Cell> landing = JumpLandingCells(s, cardBound);
    auto isLanding = [&](Cell c) { return std::find(landing.begin(), landing.end(), c) != landing.end(); };

    for (const ObjectRef& marker : jumpGrid) {
        GameObject* m = marker.get();
        // Reads the markers' own places, so it depends on EveryFrame having lined up the hidden
        // ones while he may aim.
        if (m && !m->activeSelf() && isLanding(CellOf(m->position()))) ShowMarker(marker, true);
    }

    const Input& input = world().input;
    if (input.touchCount == 0) return;
    const Touch& t = input.GetTouch(0);
    // The press itself makes the jump; there is no slide and no path, so he lands at once.
    if (t.phase == TouchPhase::Began) {
        Cell to = CellOf(world().camera.ScreenToWorldPoint(t.position));
        // A press elsewhere changes nothing, and the card stays ready.
        if (!isLanding(to)) return;
        ResetInput();
        prisoner.STARTACTION = true;
        CreateEffect(shovelExplosion, to.ToWorld());
        gameObject().SetPosition(to.ToWorld());
        // Must come before EndAction, which puts ACTION back to walk and would lose the jump's
        // sound.
        ActionSound();
        EndAction();
    } else if (t.phase == TouchPhase::Ended) {
        // Hides the markers on release; if he may still aim, the next step shows them again.
        ResetInput();
    }
}

// ---------------------------------------------------------------------------------------------
// Supplies

bool PlayerController::GrantBenefitOnce() {
    // The supply methods run on every step of their walk, so this flag keeps the gift to the first
    // one. EndAction lowers it for the next card.
    if (State(world()).prisoner.singleActionMade) return false;
    ActionSound();
    State(world()).prisoner.singleActionMade = true;
    if (GameObject* fog = eyeCardFog.get()) fog->SetActive(true);
    return true;
}

void PlayerController::MakeInvisible() {
    // Sets the count rather than adding to it, so a second potion does not stack.
    if (GrantBenefitOnce()) State(world()).prisoner.invisible = 3;
    WalkAction();
}

void PlayerController::AddLifes() {
    // GrantBenefitOnce must stand first, so the sound and the flag happen even at full lives. Two
    // lives become three, and three stay three.
    if (GrantBenefitOnce() && State(world()).prisoner.lifes <= 2) State(world()).prisoner.lifes += 1;
    WalkAction();
}

void PlayerController::AddStamina() {
    // Given before the walk is paid for: a walk of four cells leaves 7 of the 11, less the card's
    // own cost.
    if (GrantBenefitOnce()) State(world()).prisoner.stamina += 11;
    WalkAction();
}

void PlayerController::AddShield() {
    if (GrantBenefitOnce()) State(world()).prisoner.shieldOn = true;
    WalkAction();
}

void PlayerController::UseSyringe() {
    ActionSound();
    if (GameObject* enemy = CellQuery(world(), State(world()).prisoner.actionPosition, enemyLayer)) {
        CountMedal(world(), "zarvik.brainwash");
        AddScore(world(), 100);
        // The place is kept before the enemy is destroyed, because the ally appears on the same
        // spot.
        Vec3 at = enemy->position();
        CreateEffect(syringeEffect, at);
        world().Destroy(enemy->handle());
        BoardManager* bm = BoardManager::In(world());
        ObjectHandle container = bm ? bm->boardContainer.handle() : ObjectHandle{};
        if (allyTemplate) world().Instantiate(allyTemplate, at, container);
    } else if (LabelCues* l = Labels(world())) {
        l->Missed(State(world()).prisoner.actionPosition);
    }
    EndAction();
}

void PlayerController::UseShovel() {
    PrisonerState& prisoner = State(world()).prisoner;
    ActionSound();
    // CheckWallAndEnemiesBound lets the shovel aim through walls, so the target may be a wall to
    // dig out. On any other cell he digs a trap instead.
    if (GameObject* wall = CellQuery(world(), prisoner.actionPosition, wallLayer)) {
        CreateEffect(shovelExplosion, prisoner.actionPosition.ToWorld());
        // The exit monitor cannot be dug away.
        if (!wall->GetComponent<TeleTvSuppliesAndDoor>()) world().Destroy(wall->handle());
    } else {
        // Oil and a mine are cleared first, so the trap takes their place instead of sharing the
        // cell.
        if (GameObject* oil = CellQuery(world(), prisoner.actionPosition, oilLayer)) world().Destroy(oil->handle());
        if (GameObject* mine = CellQuery(world(), prisoner.actionPosition, mineLayer)) world().Destroy(mine->handle());
        if (trapTemplate) world().Instantiate(trapTemplate, prisoner.actionPosition.ToWorld());
        CreateEffect(shovelExplosion, prisoner.actionPosition.ToWorld());
    }
    EndAction();
}

// ---------------------------------------------------------------------------------------------
// Helpers

void PlayerController::SetRun(bool on) {
    if (Animator* a = animator.get()) a->SetBool("Run", on);
}

// Worked out from his position each time, so it stays right after a jump or a slide, when
// playerStartPos may be behind.
Cell PlayerController::PlayerCell() const { return CellOf(gameObject().position()); }

// An unset template simply gives no effect, so callers need not check.
void PlayerController::CreateEffect(const Template& t, Vec3 at) const {
    if (t) world().Instantiate(t, at);
}

void PlayerController::ShowMarker(const ObjectRef& marker, bool show) {
    if (GameObject* m = marker.get()) m->SetActive(show);
}

}  // namespace zarvik
