#include "ui/ThreatPreview.h"

#include <algorithm>
#include <cstdlib>

#include "board/BoardManager.h"
#include "core/BoardConstants.h"
#include "core/BoardKinds.h"
#include "core/CardTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/AlliedController.h"
#include "enemies/BatEnemyController.h"
#include "enemies/EnemyLocker.h"
#include "enemies/HazardLayer.h"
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

constexpr int kMoveOrder = 1;
constexpr int kAttackOrder = 2;
constexpr float kPossibleAlpha = 0.45f;

// The template of a kind that takes turns, looked up by the name its objects carry (the board's
// templates are the scene's).
const Template* CharacterTemplate(const BoardManager& bm, const std::string& name) {
    for (const BoardKind& k : kBoardKinds) {
        if (!k.character || name != k.name) continue;
        const Template& t = bm.TemplateOf(k.code);
        return t ? &t : nullptr;
    }
    return nullptr;
}

// What the copy keeps of one character.
struct CharacterCopy {
    ObjectHandle real;
    const Template* made = nullptr;
    Cell cell;
    bool ally = false;
    int32_t lockedTurns = 0;
    int32_t counter = 0;  // a hazard layer's walks to go
    Cell enemyPos{};      // the ally's last target
    bool acts = true;     // an ally made by this very action waits for the next cycle
    bool stun = false;    // struck by the baton
};

// Anything else on the board that a decision may query: walls, the exit monitor, mines, traps...
struct ObstacleCopy {
    std::string tag;
    int layer = 0;
    Collider collider;
    Vec3 position;
};

struct BoardCopy {
    Cell prisoner;
    Collider prisonerBody = Collider::Circle(0.3f);
    std::vector<CharacterCopy> characters;  // in turn order
    std::vector<ObstacleCopy> obstacles;
    std::vector<Cell> gridWalls;  // the walls the board grid holds
};

// What the aimed action does to the character on its target.
Strike StrikeOf(CardSubject a) {
    const CardKind* row = FindCard(a);
    return row ? row->strike : Strike::none;
}

// The character the action strikes on its target: an enemy before an ally.
CharacterCopy* StruckOn(BoardCopy& b, Cell target, bool alliesToo) {
    CharacterCopy* ally = nullptr;
    for (CharacterCopy& c : b.characters) {
        if (c.cell != target) continue;
        if (!c.ally) return &c;
        if (!ally) ally = &c;
    }
    return alliesToo ? ally : nullptr;
}

void AddCharacter(BoardCopy& b, const BoardManager& bm, GameObject& o, bool ally) {
    auto* tc = o.GetComponent<TurnCharacter>();
    const Template* t = CharacterTemplate(bm, o.name());
    if (!tc || !t) return;
    CharacterCopy c;
    c.real = o.handle();
    c.made = t;
    c.cell = CellOf(o.position());
    c.ally = ally;
    if (EnemyLocker* locker = o.GetComponent<EnemyLocker>()) c.lockedTurns = locker->lockedTurns;
    if (auto* h = o.GetComponent<HazardLayer>()) c.counter = h->counter;
    if (auto* a = o.GetComponent<AlliedController>()) c.enemyPos = a->enemyPos;
    b.characters.push_back(c);
}

// Reads the real board (the current world) and applies the aimed action's outcome.
std::optional<BoardCopy> ReadBoard(CardSubject action, Cell target) {
    World& w = World::current();
    GameObject* prisoner = w.FindWithTag(Tags::Player);
    const BoardManager* bm = BoardManager::instance();
    if (!prisoner || !bm) return std::nullopt;
    BoardCopy b;
    b.prisoner = CellOf(prisoner->position());
    if (prisoner->collider) b.prisonerBody = *prisoner->collider;
    for (GameObject* o : w.FindAllWithTag(Tags::Enemy)) AddCharacter(b, *bm, *o, false);
    for (GameObject* o : w.FindAllWithTag(Tags::Allied)) AddCharacter(b, *bm, *o, true);
    for (GameObject* o : w.Objects()) {
        // No decision looks off the board (the hand's cards, the board's outer colliders).
        if (!o->collider || !o->activeInHierarchy() || !OnBoard(CellOf(o->position()))) continue;
        if (o->layer == Layers::Player || o->layer == Layers::Enemy || o->layer == Layers::Allied ||
            o->layer == Layers::Grid)
            continue;
        b.obstacles.push_back({o->tag, o->layer, *o->collider, o->position()});
    }
    for (int32_t x = 0; x < bm->board.size(); ++x)
        for (int32_t y = 0; y < bm->board.size(); ++y)
            if (GameObject* o = bm->board.Get({x, y}); o && o->tag == Tags::Wall) b.gridWalls.push_back({x, y});

    // Only what acts before the prisoner's next turn is foreseen, as this cycle's turn list
    // stands: a character made after the cycle began (a continued game's characters scanned
    // after him) first acts in the next cycle.
    if (const GameManager* gm = GameManager::instance(); gm && !gm->characters.empty()) {
        const auto rest = gm->characters.begin() + std::min<ptrdiff_t>(gm->turnIndex + 1, std::ssize(gm->characters));
        for (CharacterCopy& c : b.characters)
            c.acts = std::any_of(rest, gm->characters.end(), [&](const ObjectRef& r) { return r.handle() == c.real; });
    }
    const CardKind* row = FindCard(action);
    if (row && row->walks) {
        b.prisoner = target;
    } else if (StrikeOf(action) == Strike::kills) {
        if (CharacterCopy* c = StruckOn(b, target, true))
            b.characters.erase(b.characters.begin() + (c - b.characters.data()));
    } else if (StrikeOf(action) == Strike::stuns) {
        if (CharacterCopy* c = StruckOn(b, target, true)) c->stun = true;
    } else if (StrikeOf(action) == Strike::turns) {
        // The enemy becomes an ally, which first acts in the next cycle.
        if (CharacterCopy* c = StruckOn(b, target, false)) {
            c->made = &bm->templates.Of(Objects::allied);
            c->ally = true;
            c->acts = false;
        }
    }
    return b;
}

// The copy of the board in a scratch world: the characters made from their templates.
class Scratch {
public:
    Scratch(const BoardCopy& b, const GameState& state) : services_(prefs_, 1), world_(services_), grid_(kBoardSize) {
        StateOf(world_) = state;
        for (const ObstacleCopy& o : b.obstacles) {
            GameObject& g = world_.CreateObject("Obstacle", o.position);
            g.tag = o.tag;
            g.layer = o.layer;
            g.collider = o.collider;
        }
        for (Cell c : b.gridWalls) {
            GameObject& g = world_.CreateObject("GridWall", c.ToWorld());
            g.tag = Tags::Wall;
            grid_.Set(c, &g);
        }
        GameObject& p = world_.CreateObject("Prisoner", b.prisoner.ToWorld());
        p.tag = Tags::Player;
        p.layer = Layers::Player;
        p.collider = b.prisonerBody;
        p.body = true;
        for (const CharacterCopy& c : b.characters) {
            GameObject& o = world_.Instantiate(*c.made, c.cell.ToWorld());
            if (EnemyLocker* locker = o.GetComponent<EnemyLocker>()) {
                locker->Lock(c.lockedTurns);
                if (c.stun) locker->AddLock();
            }
            if (auto* h = o.GetComponent<HazardLayer>()) h->counter = c.counter;
            if (auto* a = o.GetComponent<AlliedController>()) a->enemyPos = c.enemyPos;
            if (auto* bat = o.GetComponent<BatEnemyController>()) bat->wallGrid = &grid_;
            characters_.push_back(&o);
        }
    }
    GameObject& character(size_t i) { return *characters_[i]; }

private:
    PrefStore prefs_;
    Services services_;
    World world_;  // current while the copy lives
    BoardGrid grid_;
    std::vector<GameObject*> characters_;
};

// A walk that depends on a draw: where the character stands and where it may go.
struct UncertainWalk {
    size_t index;
    Vec3 from;
    std::vector<Cell> cells;
};

// Whether a decision from `own` that looks `range` cells along its row and column can see `c`.
bool InSight(Cell own, int32_t range, Cell c) {
    Cell d = c - own;
    return (d.x == 0 && std::abs(d.y) <= range) || (d.y == 0 && std::abs(d.x) <= range);
}

void AddUnique(std::vector<Cell>& v, Cell c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

}  // namespace

std::vector<ThreatPreview::CharacterThreat> ThreatPreview::Forecast(CardSubject action, Cell target) {
    std::optional<BoardCopy> board = ReadBoard(action, target);
    if (!board) return {};
    std::vector<CharacterThreat> threats;
    // The copy plays on a copy of the game's state; the hide card's cloak is on in it before the
    // enemies' turns: they see an invisible prisoner.
    GameState state = State();
    const CardKind* row = FindCard(action);
    if (row && row->gives == Gives::hiding && state.prisoner.invisible <= 0) state.prisoner.invisible = 1;
    Scratch scratch(*board, state);
    std::vector<UncertainWalk> uncertain;
    for (size_t i = 0; i < board->characters.size(); ++i) {
        if (!board->characters[i].acts) continue;
        GameObject& me = scratch.character(i);
        auto* tc = me.GetComponent<TurnCharacter>();
        CharacterThreat t{ObjectRef(board->characters[i].real), tc->Preview()};
        // Every way an earlier walk may have gone, one at a time, where this one can see it.
        const Cell own = CellOf(me.position());
        const int32_t range = tc->LookRange();
        for (const UncertainWalk& u : uncertain) {
            bool seen = InSight(own, range, CellOf(u.from));
            for (Cell c : u.cells) seen = seen || InSight(own, range, c);
            if (!seen) continue;
            GameObject& other = scratch.character(u.index);
            for (Cell c : u.cells) {
                other.SetPosition(c.ToWorld());
                std::vector<TurnOutcome> more = tc->Preview();
                t.outcomes.insert(t.outcomes.end(), more.begin(), more.end());
            }
            other.SetPosition(u.from);
        }
        const std::optional<Cell>& first = t.outcomes.front().walkTo;
        bool sure = std::all_of(t.outcomes.begin(), t.outcomes.end(),
                                [&](const TurnOutcome& o) { return o.walkTo == first; });
        if (sure) {
            if (first) me.SetPosition(first->ToWorld());
        } else {
            UncertainWalk u{i, me.position(), {}};
            for (const TurnOutcome& o : t.outcomes)
                if (o.walkTo) AddUnique(u.cells, *o.walkTo);
            uncertain.push_back(std::move(u));
        }
        threats.push_back(std::move(t));
    }
    return threats;
}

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
    add(attackMaybe, true, true, attackSure);
    add(moveMaybe, false, true, moveSure);
    return marks;
}

void ThreatPreview::Awake() { RegisterSingleton(this); }

bool ThreatPreview::enabled() const {
    return GameSettings(Prefs()).On(GameSettings::Switch::ThreatPreview);
}

bool ThreatPreview::standingEnabled() const {
    return enabled() && GameSettings(Prefs()).On(GameSettings::Switch::DangerMarks);
}

bool ThreatPreview::ReadAim(CardSubject& action, Cell& target) const {
    const GameManager* gm = GameManager::instance();
    if (!enabled() || !gm || !gm->PlayerMayAim()) return false;
    const Input& in = world().input;
    if (in.touchCount == 0) return false;
    TouchPhase phase = in.GetTouch(0).phase;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) return false;
    GameObject* p = world().FindWithTag(Tags::Player);
    auto* pc = p ? p->GetComponent<PlayerController>() : nullptr;
    if (!pc || !pc->gridHitted || State().prisoner.actionPosition == State().prisoner.playerStartPos) return false;
    action = State().prisoner.ACTION;
    target = State().prisoner.actionPosition;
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
    if (shown_ && aimed_ == target && aimedAction_ == action && aimedFrom_ == State().prisoner.playerStartPos) return;
    Show(action, target);
}

ThreatPreview::BoardState ThreatPreview::BoardNow() const {
    BoardState b;
    b.colliders = world().ColliderStamp(LayerMask(~0u));
    if (const GameManager* gm = GameManager::instance()) {
        b.cycle = gm->cyclesStarted;
        b.turn = gm->turnIndex;
    }
    b.invisible = State().prisoner.invisible;
    return b;
}

const std::vector<ThreatPreview::CharacterThreat>& ThreatPreview::ForecastOnBoard(CardSubject action, Cell target,
                                                                                  Cell from) {
    const BoardState board = BoardNow();
    if (rememberedOn_ != board) {
        remembered_.clear();
        rememberedOn_ = board;
    }
    auto known = std::find_if(remembered_.begin(), remembered_.end(), [&](const Remembered& r) {
        return r.action == action && r.target == target && r.from == from;
    });
    if (known != remembered_.end()) return known->threats;
    recomputes_ += 1;
    if (remembered_.size() == kRemembered) remembered_.erase(remembered_.begin());
    remembered_.push_back({action, target, from, Forecast(action, target)});
    return remembered_.back().threats;
}

void ThreatPreview::Show(CardSubject action, Cell target) {
    threats_ = ForecastOnBoard(action, target, State().prisoner.playerStartPos);
    marks_ = MarksOf(threats_);
    shown_ = true;
    aimed_ = target;
    aimedAction_ = action;
    aimedFrom_ = State().prisoner.playerStartPos;
    PlaceMarkers();
}

void ThreatPreview::Hide() {
    if (!shown_) return;
    shown_ = false;
    aimed_.reset();
    threats_.clear();
    marks_.clear();
    PlaceMarkers();
}

bool ThreatPreview::StandingDue() {
    const GameManager* gm = GameManager::instance();
    if (!gm) return false;
    // Another's turn, the pause or his action under way: only marks shown are to go.
    const GameObject* active = gm->ACTIVECHARACTER.get();
    if (!active || active->tag != Tags::Player || gm->GAMEPAUSED || State().prisoner.STARTACTION) {
        lookedAt_.reset();  // a look again when his turn comes back
        return standingShown_;
    }
    const Moment now{BoardNow(), active->handle()};
    if (lookedAt_ == now && !waitingStill_) return false;
    lookedAt_ = now;
    return true;
}

bool ThreatPreview::StandingWanted(Cell& here) const {
    // His turn first: the settings are read only then.
    const GameManager* gm = GameManager::instance();
    if (!gm || !gm->PlayerMayAim()) return false;
    const GameObject* p = world().FindWithTag(Tags::Player);
    if (!p || !standingEnabled()) return false;
    here = CellOf(p->position());
    return true;
}

bool ThreatPreview::StandingStale() const {
    Cell here{};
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
    waitingStill_ = false;
    if (!StandingStale()) return;
    const BoardState board = BoardNow();
    const double now = world().time().time;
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
            sr->sprite = mark.attack ? "threat_attack" : "threat_move";
            sr->sortingOrder = mark.attack ? kAttackOrder : kMoveOrder;
            sr->color.a = mark.possible ? kPossibleAlpha : 1.0f;
        }
        m->SetActive(true);
    }
}

}  // namespace zarvik
