/*
 * Turns forecasts of the other characters' next turns into marker sprites on cells, either for the
 * action being aimed or, between aims, for the prisoner staying where he is. Update checks cheaply
 * whether anything may need redrawing and schedules Refresh, which shows the aim's marks, or hides
 * them and turns to the standing ones. Both kinds get their threats from ForecastOnBoard, which
 * remembers results while the board state is unchanged, and pass them through MarksOf.
 * PlaceMarkers draws one of the two lists according to shown_, so that flag and the list must be
 * set before it is called.
 */
#include "ui/ThreatPreview.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "ui/GameSettings.h"

namespace zarvik {

namespace {

// One cell can carry a move mark and an attack mark at once; the higher order keeps the attack on
// top.
constexpr int kMoveOrder = 1;
constexpr int kAttackOrder = 2;
constexpr float kPossibleAlpha = 0.45f;

void AddUnique(std::vector<Cell>& v, Cell c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

}  // namespace

std::vector<ThreatPreview::CharacterThreat> ThreatPreview::Forecast(CardSubject action, Cell target) {
    World& game = World::current();
    // The instance keeps its forecaster, and with it the copied board, from one call to the next;
    // with no instance one is built for this call alone.
    if (ThreatPreview* preview = instance()) {
        if (!preview->forecast_) preview->forecast_ = std::make_unique<ThreatForecast>();
        return preview->forecast_->Forecast(game, action, target);
    }
    return ThreatForecast().Forecast(game, action, target);
}

// A cell is sure when every outcome of at least one character includes it, and possible when only
// some do. If a character's two outcomes hit {A} and {A, B}, A is sure and B possible; should
// another character hit B in all of its outcomes, B is marked once, as sure.
std::vector<ThreatPreview::Mark> ThreatPreview::MarksOf(const std::vector<CharacterThreat>& threats) {
    std::vector<Cell> attackSure, attackMaybe, moveSure, moveMaybe;
    for (const CharacterThreat& t : threats) {
        std::vector<Cell> hits, walks;
        for (const TurnOutcome& o : t.outcomes) {
            for (Cell c : o.hits) AddUnique(hits, c);
            if (o.walkTo) AddUnique(walks, *o.walkTo);
        }
        auto inAll = [&](Cell c, bool attack) {
            return std::all_of(t.outcomes.begin(), t.outcomes.end(), [&](const TurnOutcome& o) {
                if (attack) return std::find(o.hits.begin(), o.hits.end(), c) != o.hits.end();
                return o.walkTo == c;
            });
        };
        for (Cell c : hits) AddUnique(inAll(c, true) ? attackSure : attackMaybe, c);
        for (Cell c : walks) AddUnique(inAll(c, false) ? moveSure : moveMaybe, c);
    }
    std::vector<Mark> marks;
    auto add = [&](const std::vector<Cell>& cells, bool attack, bool possible, const std::vector<Cell>& surer) {
        for (Cell c : cells)
            if (std::find(surer.begin(), surer.end(), c) == surer.end()) marks.push_back({c, attack, possible});
    };
    add(attackSure, true, false, {});
    add(moveSure, false, false, {});
    // Only the surer list of the same kind is checked, so a possible attack still gets its mark on
    // a cell someone surely walks to.
    add(attackMaybe, true, true, attackSure);
    add(moveMaybe, false, true, moveSure);
    return marks;
}

void ThreatPreview::Awake() { RegisterSingleton(this); }

bool ThreatPreview::enabled() const {
    return switch_.On(Prefs(world()));
}

bool ThreatPreview::standingEnabled() const {
    // The standing marks have a switch of their own, but it counts only while the main one is on.
    return enabled() && standingSwitch_.On(Prefs(world()));
}

bool ThreatPreview::ReadAim(CardSubject& action, Cell& target) const {
    const GameManager* gm = GameManager::In(world());
    if (!enabled() || !gm || !gm->PlayerMayAim()) return false;
    const Input& in = world().input;
    if (in.touchCount == 0) return false;
    TouchPhase phase = in.GetTouch(0).phase;
    // A lifted finger may still be listed as a touch in this frame, but it no longer aims.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) return false;
    GameObject* p = world().FindWithTag(Tags::Player);
    auto* pc = p ? p->GetComponent<PlayerController>() : nullptr;
    // An aim at the cell the prisoner started from counts as no aim. The two outputs are written
    // only once every test has passed.
    if (!pc || !pc->gridHitted || State(world()).prisoner.actionPosition == State(world()).prisoner.playerStartPos)
        return false;
    action = State(world()).prisoner.ACTION;
    target = State(world()).prisoner.actionPosition;
    return true;
}

void ThreatPreview::Update() {
    // Without a finger on the screen there is no aim to read, and nothing shown to take away
    // (the frame's touches stay as they are for the whole frame), unless the marks between aims
    // are due.
    if (!shown_ && world().input.touchCount == 0 && !StandingDue()) return;
    // The prisoner moves his aim in his own step of this frame, before or after this one.
    if (!IsInvoking("Refresh")) ZK_INVOKE(Refresh, 0.0f);
}

void ThreatPreview::Refresh() {
    CardSubject action{};
    Cell target{};
    if (!ReadAim(action, target)) {
        Hide();
        RefreshStanding();
        return;
    }
    // Only a new aim is worth a new forecast.
    if (shown_ && aimed_ == target && aimedAction_ == action && aimedFrom_ == State(world()).prisoner.playerStartPos)
        return;
    Show(action, target);
}

ThreatPreview::BoardState ThreatPreview::BoardNow() const {
    BoardState b;
    b.colliders = world().ColliderStamp(LayerMask(~0u));
    if (const GameManager* gm = GameManager::In(world())) {
        b.cycle = gm->cyclesStarted;
        b.turn = gm->turnIndex;
    }
    // Kept beside the collider stamp because the forecast plays on a copy of the prisoner's state,
    // and his invisibility is part of that.
    b.invisible = State(world()).prisoner.invisible;
    return b;
}

// The result refers into remembered_, so it holds only until a later call clears or extends that
// list; callers copy it or use it up at once.
const std::vector<ThreatPreview::CharacterThreat>& ThreatPreview::ForecastOnBoard(CardSubject action, Cell target,
                                                                                  Cell from) {
    const BoardState board = BoardNow();
    // Any difference in the board state makes all remembered forecasts worthless, so they go
    // together.
    if (rememberedOn_ != board) {
        remembered_.clear();
        rememberedOn_ = board;
    }
    auto known = std::find_if(remembered_.begin(), remembered_.end(), [&](const Remembered& r) {
        return r.action == action && r.target == target && r.from == from;
    });
    if (known != remembered_.end()) return known->threats;
    recomputes_ += 1;
    // New entries go to the back, so the front one is the oldest made; being found again does not
    // move an entry.
    if (remembered_.size() == kRemembered) remembered_.erase(remembered_.begin());
    remembered_.push_back({action, target, from, Forecast(action, target)});
    return remembered_.back().threats;
}

void ThreatPreview::Show(CardSubject action, Cell target) {
    threats_ = ForecastOnBoard(action, target, State(world()).prisoner.playerStartPos);
    marks_ = MarksOf(threats_);
    shown_ = true;
    aimed_ = target;
    aimedAction_ = action;
    aimedFrom_ = State(world()).prisoner.playerStartPos;
    PlaceMarkers();
}

void ThreatPreview::Hide() {
    if (!shown_) return;
    // Cleared before PlaceMarkers, which then falls back to the standing marks; Refresh checks
    // right afterwards whether those are still right.
    shown_ = false;
    aimed_.reset();
    threats_.clear();
    marks_.clear();
    PlaceMarkers();
}

bool ThreatPreview::StandingDue() {
    const GameManager* gm = GameManager::In(world());
    if (!gm) return false;
    // Another's turn, the pause or his action under way: only marks shown are to go.
    const GameObject* active = gm->ACTIVECHARACTER.get();
    if (!active || active->tag != Tags::Player || gm->GAMEPAUSED || State(world()).prisoner.STARTACTION) {
        lookedAt_.reset();  // a look again when his turn comes back
        return standingShown_;
    }
    const Moment now{BoardNow(), active->handle()};
    // An unchanged moment needs no second look, except while the delay is running: nothing on the
    // board changes then, yet Refresh must keep being called for the time to run out.
    if (lookedAt_ == now && !waitingStill_) return false;
    lookedAt_ = now;
    return true;
}

bool ThreatPreview::StandingWanted(Cell& here) const {
    // His turn first: the settings are read only then.
    const GameManager* gm = GameManager::In(world());
    if (!gm || !gm->PlayerMayAim()) return false;
    const GameObject* p = world().FindWithTag(Tags::Player);
    if (!p || !standingEnabled()) return false;
    here = CellOf(p->position());
    return true;
}

bool ThreatPreview::StandingStale() const {
    Cell here{};
    // When standing marks are not wanted, the only thing out of date can be marks still on show.
    if (!StandingWanted(here)) return standingShown_;
    return !standingShown_ || standingFrom_ != here || !(standingOn_ == BoardNow());
}

void ThreatPreview::RefreshStanding() {
    Cell here{};
    if (!StandingWanted(here)) {
        if (!standingShown_) return;
        standingShown_ = false;
        standing_.clear();
        PlaceMarkers();
        return;
    }
    // Set again below only if the delay is not over; left on, it would make StandingDue ask for a
    // Refresh every frame.
    waitingStill_ = false;
    if (!StandingStale()) return;
    const BoardState board = BoardNow();
    const double now = world().time().time;
    // Each change of the board restarts the wait. If the last change was noticed at time 10, the
    // marks come with the first Refresh at 10 + kStandingDelay or later, so a forecast is not made
    // for every step of a moving board.
    if (stillOn_ != board) {
        stillOn_ = board;
        stillSince_ = now;
    }
    if (now - stillSince_ < kStandingDelay) {
        waitingStill_ = true;
        return;
    }
    // The enemies' next turns with him where he stands: a walk to his own cell.
    std::vector<Mark> marks = MarksOf(ForecastOnBoard(CardSubject::walk, here, here));
    // Between aims only the sure marks are shown; possible ones appear just for an aim.
    std::erase_if(marks, [](const Mark& m) { return m.possible; });
    standing_ = std::move(marks);
    standingShown_ = true;
    standingOn_ = board;
    standingFrom_ = here;
    PlaceMarkers();
}

void ThreatPreview::PlaceMarkers() {
    // An aim's marks in place of those between aims.
    const std::vector<Mark>& marks = shown_ ? marks_ : standing_;
    // The pool grows to the largest number of marks needed and never shrinks: after 5 marks, a
    // list of 3 leaves the last two markers inactive for later use.
    while (markers_.size() < marks.size()) {
        GameObject& m = world().CreateObject("ThreatMarker", {}, handle());
        m.AddComponent<SpriteRenderer>("threat_move", "Effects", kMoveOrder);
        markers_.emplace_back(&m);
    }
    for (size_t i = 0; i < markers_.size(); ++i) {
        GameObject* m = markers_[i].get();
        if (!m) continue;
        if (i >= marks.size()) {
            m->SetActive(false);
            continue;
        }
        const Mark& mark = marks[i];
        m->SetPosition(mark.cell.ToWorld());
        if (auto* sr = m->GetComponent<SpriteRenderer>()) {
            // A marker may have stood for another kind of mark before, so its sprite, order and
            // alpha are all set anew.
            sr->sprite = mark.attack ? "threat_attack" : "threat_move";
            sr->sortingOrder = mark.attack ? kAttackOrder : kMoveOrder;
            sr->color.a = mark.possible ? kPossibleAlpha : 1.0f;
        }
        m->SetActive(true);
    }
}

}  // namespace zarvik
