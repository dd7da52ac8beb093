#include "ui/ThreatForecast.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "board/BoardManager.h"
#include "core/BoardConstants.h"
#include "core/BoardKinds.h"
#include "core/CardTable.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/AlliedController.h"
#include "enemies/BatEnemyController.h"
#include "enemies/EnemyLocker.h"
#include "enemies/HazardLayer.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"

namespace zarvik {

namespace {

// Where a character of the copy waits while this forecast has no use for it: far off the
// board, where no decision looks.
constexpr Vec3 kAside{-1000.0f, -1000.0f, 0.0f};

// The layers whose pieces the copy keeps besides the characters: everything a decision may
// query that does not take turns (walls, the monitor, mines, traps, oil, cards, lit bombs).
constexpr uint32_t kCharacterLayers =
    (1u << Layers::Player) | (1u << Layers::Enemy) | (1u << Layers::Allied) | (1u << Layers::Grid);
const LayerMask kObstacleLayers(~kCharacterLayers);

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

// What the aimed action does to the character on its target.
Strike StrikeOf(CardSubject a) {
    const CardKind* row = FindCard(a);
    return row ? row->strike : Strike::none;
}

bool WalksThere(CardSubject a) {
    const CardKind* row = FindCard(a);
    return row && row->walks;
}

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

// A character's object in the copy, with what a forecast sets on it.
struct ThreatForecast::Made {
    const Template* from = nullptr;
    GameObject* object = nullptr;
    TurnCharacter* turns = nullptr;
    EnemyLocker* locker = nullptr;
    HazardLayer* hazard = nullptr;
    AlliedController* ally = nullptr;
    BatEnemyController* bat = nullptr;
    bool inUse = false;
    bool aside = false;
};

// What the copy keeps of one character of the real board.
struct ThreatForecast::Character {
    ObjectHandle real;
    const Template* made = nullptr;
    Cell cell;
    bool ally = false;
    int32_t lockedTurns = 0;
    int32_t counter = 0;  // a hazard layer's walks to go
    Cell enemyPos{};      // the ally's last target
    bool acts = true;     // an ally made by this very action waits for the next cycle
    bool stun = false;    // struck by the baton
    Made* copy = nullptr;
};

ThreatForecast::ThreatForecast() : services_(prefs_, 1), world_(services_, World::Made::apart) {
    GameObject& p = world_.CreateObject("Prisoner", kAside);
    p.tag = Tags::Player;
    p.layer = Layers::Player;
    p.body = true;
    prisoner_ = &p;
}

ThreatForecast::~ThreatForecast() = default;

bool ThreatForecast::ReadCharacters(World& game, const BoardManager& bm, CardSubject action, Cell target,
                                    std::vector<Character>& out) {
    for (const char* tag : {Tags::Enemy, Tags::Allied}) {
        const bool ally = tag == Tags::Allied;
        game.AnyWithTag(tag, [&](GameObject& o) {
            const Template* t = CharacterTemplate(bm, o.name());
            if (!t || !o.GetComponent<TurnCharacter>()) return false;
            Character c;
            c.real = o.handle();
            c.made = t;
            c.cell = CellOf(o.position());
            c.ally = ally;
            if (EnemyLocker* locker = o.GetComponent<EnemyLocker>()) c.lockedTurns = locker->lockedTurns;
            if (auto* h = o.GetComponent<HazardLayer>()) c.counter = h->counter;
            if (auto* a = o.GetComponent<AlliedController>()) c.enemyPos = a->enemyPos;
            out.push_back(c);
            return false;
        });
    }

    // Only what acts before the prisoner's next turn is foreseen, as this cycle's turn list
    // stands: a character made after the cycle began (a continued game's characters scanned
    // after him) first acts in the next cycle.
    if (const GameManager* gm = GameManager::In(game); gm && !gm->characters.empty()) {
        const auto rest = gm->characters.begin() + std::min<ptrdiff_t>(gm->turnIndex + 1, std::ssize(gm->characters));
        for (Character& c : out)
            c.acts = std::any_of(rest, gm->characters.end(), [&](const ObjectRef& r) { return r.handle() == c.real; });
    }
    // The character the action strikes on its target: an enemy before an ally.
    auto struck = [&](bool alliesToo) -> Character* {
        Character* ally = nullptr;
        for (Character& c : out) {
            if (c.cell != target) continue;
            if (!c.ally) return &c;
            if (!ally) ally = &c;
        }
        return alliesToo ? ally : nullptr;
    };
    if (WalksThere(action)) {
        // The prisoner goes to the aimed cell (the copy's prisoner is placed there).
    } else if (StrikeOf(action) == Strike::kills) {
        if (Character* c = struck(true)) out.erase(out.begin() + (c - out.data()));
    } else if (StrikeOf(action) == Strike::stuns) {
        if (Character* c = struck(true)) c->stun = true;
    } else if (StrikeOf(action) == Strike::turns) {
        // The enemy becomes an ally, which first acts in the next cycle.
        if (Character* c = struck(false)) {
            c->made = &bm.templates.Of(Objects::allied);
            c->ally = true;
            c->acts = false;
        }
    }
    return true;
}

void ThreatForecast::CopyObstacles(World& game) {
    const uint64_t stamp = game.ColliderStamp(kObstacleLayers);
    if (copiedFrom_ == &game && stamp == obstaclesStamp_) return;
    copiedFrom_ = &game;
    obstaclesStamp_ = stamp;
    size_t used = 0;
    for (GameObject* o : game.Objects()) {
        // No decision looks off the board (the hand's cards, the board's outer colliders).
        if (!o->collider || !o->activeInHierarchy() || !OnBoard(CellOf(o->position()))) continue;
        if (!kObstacleLayers.Contains(o->layer)) continue;
        if (used == obstacles_.size()) obstacles_.push_back(&world_.CreateObject("Obstacle", kAside));
        GameObject& g = *obstacles_[used++];
        g.tag = o->tag;
        g.layer = o->layer;
        g.collider = o->collider;
        g.SetPosition(o->position());
    }
    for (size_t i = used; i < obstacles_.size(); ++i) obstacles_[i]->SetPosition(kAside);
}

ThreatForecast::Made& ThreatForecast::Take(const Template& t) {
    for (const std::unique_ptr<Made>& m : made_)
        if (m->from == &t && !m->inUse) {
            m->inUse = true;
            return *m;
        }
    auto m = std::make_unique<Made>();
    m->from = &t;
    m->object = &world_.Instantiate(t, kAside);
    m->turns = m->object->GetComponent<TurnCharacter>();
    m->locker = m->object->GetComponent<EnemyLocker>();
    m->hazard = m->object->GetComponent<HazardLayer>();
    m->ally = m->object->GetComponent<AlliedController>();
    m->bat = m->object->GetComponent<BatEnemyController>();
    m->aside = true;
    m->inUse = true;
    made_.push_back(std::move(m));
    return *made_.back();
}

std::vector<ThreatForecast::CharacterThreat> ThreatForecast::Forecast(World& game, CardSubject action, Cell target) {
    GameObject* prisoner = game.FindWithTag(Tags::Player);
    if (!prisoner) return {};
    const BoardManager* bm = BoardManager::In(game);
    std::vector<Character> board;
    board.reserve(32);
    if (!bm || !ReadCharacters(game, *bm, action, target, board)) return {};
    CopyObstacles(game);

    // The prisoner where the action leaves him; the copy plays on a copy of his state, and the
    // hide card's cloak is on in it before the enemies' turns: they see an invisible prisoner.
    const Collider body = prisoner->collider ? *prisoner->collider : Collider::Circle(0.3f);
    if (prisoner_->collider.get() != body) prisoner_->collider = body;
    prisoner_->SetPosition((WalksThere(action) ? target : CellOf(prisoner->position())).ToWorld());
    PrisonerState& state = State(world_).prisoner;
    state = State(game).prisoner;
    const CardKind* row = FindCard(action);
    if (row && row->gives == Gives::hiding && state.invisible <= 0) state.invisible = 1;
    // Every forecast draws from the same fresh stream.
    services_.random.Seed(1);
    services_.random.ClearInjected();

    for (const std::unique_ptr<Made>& m : made_) m->inUse = false;
    for (Character& c : board) {
        Made& m = Take(*c.made);
        m.aside = false;
        m.object->SetPosition(c.cell.ToWorld());
        m.turns->STARTACTION = false;
        if (m.locker) {
            m.locker->Lock(c.lockedTurns);
            if (c.stun) m.locker->AddLock();
        }
        if (m.hazard) m.hazard->counter = c.counter;
        if (m.ally) m.ally->enemyPos = c.enemyPos;
        // The walls as the real board was built: the bat reads them from the board grid.
        if (m.bat) m.bat->wallGrid = &bm->board;
        c.copy = &m;
    }
    for (const std::unique_ptr<Made>& m : made_)
        if (!m->inUse && !m->aside) {
            m->object->SetPosition(kAside);
            m->aside = true;
        }

    // The characters take their turns in the game's order, each seeing the copy as the ones
    // before it left it: a walk known for sure is made on the copy; a walk that depends on a
    // draw is tried at each of its cells in turn for the characters after it.
    std::vector<CharacterThreat> threats;
    threats.reserve(board.size());
    std::vector<UncertainWalk> uncertain;
    for (size_t i = 0; i < board.size(); ++i) {
        if (!board[i].acts) continue;
        GameObject& me = *board[i].copy->object;
        TurnCharacter* tc = board[i].copy->turns;
        CharacterThreat t{ObjectRef(board[i].real), tc->Preview()};
        // Every way an earlier walk may have gone, one at a time, where this one can see it.
        const Cell own = CellOf(me.position());
        const int32_t range = tc->LookRange();
        for (const UncertainWalk& u : uncertain) {
            bool seen = InSight(own, range, CellOf(u.from));
            for (Cell c : u.cells) seen = seen || InSight(own, range, c);
            if (!seen) continue;
            GameObject& other = *board[u.index].copy->object;
            for (Cell c : u.cells) {
                other.SetPosition(c.ToWorld());
                std::vector<TurnOutcome> more = tc->Preview();
                t.outcomes.insert(t.outcomes.end(), std::make_move_iterator(more.begin()),
                                  std::make_move_iterator(more.end()));
            }
            other.SetPosition(u.from);
        }
        const std::optional<Cell>& first = t.outcomes.front().walkTo;
        bool sure =
            std::all_of(t.outcomes.begin(), t.outcomes.end(), [&](const TurnOutcome& o) { return o.walkTo == first; });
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

}  // namespace zarvik
