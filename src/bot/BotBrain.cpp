#include "bot/BotBrain.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/BoardKinds.h"
#include "core/CardTable.h"

namespace zarvik {

namespace {

constexpr Cell kSteps[4] = {kLeft, kUp, kRight, kDown};
constexpr int kFar = 99;  // a walking distance that means: no way there
constexpr Cell kNowhere{-9, -9};

// ---- Weights. Everything the brain weighs is here, in points of one scale. ----

// A kill brings the door one enemy closer; it is worth more than any card it costs.
constexpr double kKill = 120;
// Extra for the last enemy: the door opens.
constexpr double kLastKill = 60;
// An enemy turned by the syringe is gone and, as an ally, stuns the others.
constexpr double kAllyBonus = 20;
// Killing an ally throws away its help and costs score.
constexpr double kAllyLoss = 150;
// A bomb on an enemy's cell still takes it when the bomb goes off (it moves one cell at most);
// one on a neighbouring cell may miss it.
constexpr double kBombOnTarget = 0.85, kBombNearTarget = 0.35;
// A mine on the cell a pursuer steps onto next, or under one that stands still, takes it.
constexpr double kMineOnPath = 0.7, kMineUnderStill = 0.9;
// A stun buys two enemy turns.
constexpr double kStun = 25;
// A shield absorbs one coming hit.
constexpr double kShieldLoss = 45;
// Held turn cycles: the enemies walk up and strike while he waits (bat 1, trap 2, doctor 3).
constexpr double kHold[4] = {0, 70, 110, 160};
// ... and with no enemy left that walks up to strike, a hold only loses time.
constexpr double kLoneHold = 0.15;
// His own bomb thrown next to him: the blast takes him too if he cannot walk out in time.
constexpr double kOwnBlast = 0.5;
// A bomb thrown at him: his next move must leave its blast.
constexpr double kBombThrown = 25;
// A card taken from the board, and a card dropped by the monitor.
constexpr double kCardPickup = 35, kMonitorCard = 30;
// Resting in front of the open door ends the level.
constexpr double kDoor = 5000;
// Running out of stamina or lives, or surrendering closed in: the game.
constexpr double kGameLost = 5000;
// Oil sends him sliding to a cell nobody can foretell.
constexpr double kOil = 25;
// A pursuer that will stand next to him after its move, when he holds nothing to strike it with.
constexpr double kUnarmedPressure = 30;
// More than one enemy closing in at once: he can strike only one a turn.
constexpr double kCrowd = 20;
// Three sides shut: one more enemy closes him in. With a card to strike it he fights his way out.
constexpr double kNarrow = 4, kNarrowUnarmed = 80;
// ... and with an enemy next to his last open side, that is likely the game.
constexpr double kLikelyShut = 0.6 * kGameLost;
// A dug wall that opens the way to an enemy or to the door, which he cannot reach otherwise.
constexpr double kOpensWay = 50;
// Where a shovel or a bomb opens the way to what he cannot reach: worth going there.
constexpr double kToolGoal = 50, kToolPerCell = 3;
// Without a weapon, a weapon card is worth more than a supply.
constexpr double kUnarmedWeaponWant = 1.6;
// Goals that pull him across the board: worth of reaching, worth lost per cell of the way.
constexpr double kDoorGoal = 800, kDoorPerCell = 20;
constexpr double kCardGoal = 30, kCardPerCell = 3;
constexpr double kMonitorGoal = 28, kMonitorPerCell = 2;
constexpr double kPreyGoal = 60, kPreyPerCell = 3;
// Pursuers come to him by themselves: chasing them is worth little more than the stamina it costs.
constexpr double kPursuerPerCell = 1.2;
// Tie-breaks between equal plans.
constexpr double kJitter = 0.3;

// How much he wants another card: a fifth card in hand becomes the selected one, and with that
// he cannot walk until he spends one.
double CardAppetite(int handCount) { return handCount <= 2 ? 1.0 : handCount == 3 ? 0.7 : handCount == 4 ? 0.3 : 0.0; }

// The monitor drops its card somewhere on the board, where he still has to fetch it: with cards
// already lying about, another one adds little.
double MonitorWant(const BoardView& v) {
    int lying = 0;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) lying += v.CardAt({x, y});
    return lying == 0 ? 1.0 : lying <= 2 ? 0.5 : 0.2;
}

// What a life is worth: more the fewer are left; the last one is the game.
double HitCost(int lifes) { return lifes >= 3 ? 140 : lifes == 2 ? 200 : kGameLost; }

// What a stamina point is worth: little while there is plenty.
double StaminaPoint(int stamina) { return stamina > 40 ? 1.0 : stamina > 20 ? 2.5 : 6.0; }

// What a card in hand is worth: spending it gives that up. What it is worth is its row's: more
// when what it gives is wanted.
double CardWorth(const BoardView& v, const BoardView::HandCard& c) {
    double w = 10;
    if (const CardKind* row = FindCard(c.subject)) {
        const bool wanted = (row->gives == Gives::life && v.lifes < 3) || (row->gives == Gives::shield && !v.shield);
        w = wanted && row->bot.whenNeeded ? row->bot.whenNeeded : row->bot.base + row->bot.perReach * c.effectBound;
    }
    // A full hand takes no more cards: spending one makes room.
    return v.handHasRoom ? w : w * 0.5;
}

// What the bot reads of a kind's turn, from the kinds table.
bool IsGunKind(Objects o) {
    return Kind(o).attack == Attack::line;
}
int GunReach(Objects o) {
    return Kind(o).reach;
}
constexpr int kPotionStamina = 11;  // what a potion gives
bool Pursuer(Objects o) {
    return Kind(o).pursues;
}
int Manhattan(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
int Chebyshev(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
bool Contains(const std::vector<Cell>& cells, Cell c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }
// Cards that take a character off its cell: killed, or turned into an ally.
bool Strikes(CardSubject s) {
    const CardKind* row = FindCard(s);
    return row && (row->strike == Strike::kills || row->strike == Strike::turns);
}

// The unit step from a toward b on a shared row or column.
Cell StepToward(Cell a, Cell b) {
    return {b.x > a.x ? 1 : b.x < a.x ? -1 : 0, b.y > a.y ? 1 : b.y < a.y ? -1 : 0};
}

// Whether the enemy at e, free to act, attacks a prisoner standing at `at` on its turn (it then
// stays where it is). `removed` are enemies gone by then.
bool AttacksFrom(const BoardView& v, Cell e, Cell at, const std::vector<Cell>& removed) {
    auto clearLine = [&](Cell from, Cell to) {
        Cell s = StepToward(from, to);
        for (Cell c = from + s; c != to; c = c + s)
            if (v.IsWall(c) || (v.OtherCharacterAt(c) && !Contains(removed, c))) return false;
        return true;
    };
    const BoardKind& k = Kind(v.CharacterAt(e));
    int d = Manhattan(e, at);
    bool inLine = e.x == at.x || e.y == at.y;
    switch (k.attack) {
        case Attack::neighbour:
            return d == 1;
        case Attack::line:
            return inLine && d <= k.reach && clearLine(e, at);
        case Attack::thrown:
            return inLine && d >= k.nearest && d <= k.reach && clearLine(e, at);
        case Attack::none:
            return false;
    }
    return false;
}

}  // namespace

// ---- Danger: what the enemies' coming turn brings on him where he ends. ----

double BotBrain::Danger(const BoardView& v, const Outcome& o) const {
    auto gone = [&](Cell c) { return Contains(o.removed, c); };
    int hits = 0;
    double holds = 0;
    const bool hidden = v.invisible > 0 || o.invisible;
    // A hold hurts through the enemies that walk up meanwhile; with none of them left it costs little.
    bool strikers = false;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            Objects k = v.character[x][y];
            strikers |= (Pursuer(k) || k == Objects::bomberEnemy) && !gone({x, y});
        }
    const double holdScale = strikers ? 1.0 : kLoneHold;
    if (!hidden) {
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y) {
                Cell e{x, y};
                Objects k = v.character[x][y];
                if (!BoardView::IsEnemy(k) || gone(e) || v.stunned[x][y] || e == o.stunnedAt) continue;
                if (!AttacksFrom(v, e, o.at, o.removed)) continue;
                if (k == Objects::knifeEnemy || IsGunKind(k)) ++hits;
                if (k == Objects::doctorEnemy) holds = std::max(holds, kHold[3] * holdScale);
                if (k == Objects::batEnemy) holds = std::max(holds, kHold[1] * holdScale);
                if (k == Objects::bomberEnemy) holds += kBombThrown;
            }
    }
    // Lit bombs go off right after his move; a mine under him at the start of the next cycle.
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (v.bomb[x][y] && Chebyshev({x, y}, o.at) <= 1) ++hits;
    Objects floor = v.FloorAt(o.at);
    if (floor == Objects::mine || floor == Objects::fogTrap || o.crossesFog) ++hits;
    if (floor == Objects::trap) holds = std::max(holds, kHold[2] * holdScale);

    double cost = holds;
    int lifes = v.lifes + (o.card && o.card->subject == CardSubject::heart && v.lifes < 3 ? 1 : 0);
    bool shield = v.shield || o.shield;
    for (int i = 0; i < hits; ++i) {
        if (shield) {
            shield = false;
            cost += kShieldLoss;
        } else {
            cost += HitCost(lifes);
            --lifes;
        }
    }
    return cost;
}

// ---- Pressure: enemies that will be upon him after one more move. ----

double BotBrain::Pressure(const BoardView& v, const Outcome& o) const {
    if (v.invisible > 1 || o.invisible) return 0;
    bool armed = ArmedAfter(v, o);
    int closing = 0;
    double cost = 0;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            Cell e{x, y};
            Objects k = v.character[x][y];
            if (!Pursuer(k) || Contains(o.removed, e) || e == o.stunnedAt) continue;
            int d = Manhattan(e, o.at);
            bool nearLine = std::abs(e.x - o.at.x) <= 1 || std::abs(e.y - o.at.y) <= 1;
            bool melee = Kind(k).attack == Attack::neighbour;
            bool soon = melee ? d <= 2 : d <= GunReach(k) + 1 && nearLine;  // one step from striking
            if (!soon) continue;
            ++closing;
            if (!armed) cost += kUnarmedPressure;
        }
    if (closing > 1) cost += kCrowd * (closing - 1);
    return cost;
}

// ---- Room: how shut in he is where he ends. ----

double BotBrain::Room(const BoardView& v, const Outcome& o) const {
    int walls = 0, shut = 0;
    for (Cell s : kSteps) {
        Cell n = o.at + s;
        bool wall = v.IsWall(n);
        bool character = !wall && v.OtherCharacterAt(n) && !Contains(o.removed, n);
        walls += wall;
        shut += wall || character;
    }
    if (shut == 4 && !HasWayOutAfter(v, o, walls == 4)) return kGameLost;
    if (shut < 3) return 0;
    if (ArmedAfter(v, o) || HasWayOutAfter(v, o, false)) return kNarrow;
    // One side open and nothing to fight with: an enemy that can step into it shuts him in.
    for (Cell s : kSteps) {
        Cell n = o.at + s;
        if (v.IsWall(n) || v.OtherCharacterAt(n)) continue;
        for (Cell s2 : kSteps) {
            Cell e = n + s2;
            if (e != o.at && v.EnemyAt(e) && !Contains(o.removed, e) && v.CharacterAt(e) != Objects::minesEnemy) return kLikelyShut;
        }
    }
    return kNarrowUnarmed;
}

// ---- Prospects: how near the end brings him to what he wants. ----

BoardView::Grid<int> BotBrain::Distances(const BoardView& v, const std::vector<Cell>& from, Cell opened) {
    // What stops a walk is read once a search, on a board framed by stops so that a step never
    // asks whether it left the board: walls (but the opened one) and the other characters, who
    // stand in the way of a walk.
    constexpr int kSide = kBoardSize + 2;
    constexpr auto At = [](Cell c) { return static_cast<size_t>((c.x + 1) * kSide + c.y + 1); };
    std::array<bool, static_cast<size_t>(kSide * kSide)> stop;
    stop.fill(true);
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            const Cell c{x, y};
            stop[At(c)] = (v.IsWall(c) && c != opened) || v.OtherCharacterAt(c);
        }
    std::array<int, static_cast<size_t>(kSide * kSide)> distance;
    distance.fill(kFar);
    // A cell joins the queue once, when its distance is set: the board bounds the queue, so it
    // lives on the stack.
    std::array<size_t, static_cast<size_t>(kBoardSize * kBoardSize)> queue;
    size_t head = 0, tail = 0;
    for (Cell c : from) {
        if (distance[At(c)] == 0) continue;  // already a start
        distance[At(c)] = 0;
        queue[tail++] = At(c);
    }
    constexpr std::array<ptrdiff_t, 4> kStepsApart = {-kSide, 1, kSide, -1};  // left, up, right, down
    while (head < tail) {
        const size_t a = queue[head++];
        for (ptrdiff_t s : kStepsApart) {
            const size_t n = static_cast<size_t>(static_cast<ptrdiff_t>(a) + s);
            if (stop[n] || distance[n] != kFar) continue;
            distance[n] = distance[a] + 1;
            queue[tail++] = n;
        }
    }
    BoardView::Grid<int> out;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) out[x][y] = distance[At({x, y})];
    return out;
}

std::vector<Cell> BotBrain::FiringCells(const BoardView& v, Cell enemy, int reach, Cell opened) {
    std::vector<Cell> cells;
    for (Cell s : kSteps) {
        Cell c = enemy;
        for (int d = 1; d <= reach; ++d) {
            c = c + s;
            if (!BoardView::Inside(c) || (v.IsWall(c) && c != opened) || v.OtherCharacterAt(c)) break;
            cells.push_back(c);
        }
    }
    return cells;
}

int BotBrain::StrikeReach(const BoardView& v) {
    int reach = 0;
    for (const auto& h : v.hand)
        if (Strikes(h.subject)) reach = std::max(reach, h.effectBound);
    return reach;
}

bool BotBrain::Reachable(const BoardView& v, const std::vector<Cell>& cells, Cell opened) const {
    const BoardView::Grid<int>& d = opened == kNowhere ? walkable_ : Distances(v, {v.prisoner}, opened);
    for (Cell c : cells)
        if (d[c.x][c.y] < kFar) return true;
    return false;
}

std::vector<std::vector<Cell>> BotBrain::SealedPlaces(const BoardView& v, Cell opened) const {
    std::vector<std::vector<Cell>> places;
    Cell front = v.MonitorFront();
    if (v.doorOpen && BoardView::Inside(front)) places.push_back({front});
    int reach = std::max(1, StrikeReach(v));
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (v.EnemyAt({x, y})) places.push_back(FiringCells(v, {x, y}, reach, opened));
    return places;
}

bool BotBrain::OpensWay(const BoardView& v, Cell wall) const {
    if (!sealed_) return false;
    std::vector<std::vector<Cell>> before = SealedPlaces(v, kNowhere), after = SealedPlaces(v, wall);
    for (size_t i = 0; i < before.size(); ++i)
        if (!Reachable(v, before[i]) && Reachable(v, after[i], wall)) return true;
    return false;
}

void BotBrain::PrepareGoals(const BoardView& v) {
    goals_.clear();
    walkable_ = Distances(v, {v.prisoner});
    sealed_ = false;
    for (const auto& place : SealedPlaces(v, kNowhere)) sealed_ |= !Reachable(v, place);
    auto add = [&](Cell c, double value, double perCell, bool consumed, const std::vector<Cell>& from, bool prey = false) {
        if (!from.empty()) goals_.push_back(Goal{c, value, perCell, consumed, prey, Distances(v, from)});
    };
    Cell front = v.MonitorFront();
    bool frontOnBoard = BoardView::Inside(front);
    if (v.doorOpen && frontOnBoard && Reachable(v, {front})) {
        add(front, kDoorGoal, kDoorPerCell, false, {front});
        return;  // nothing else matters once the way to the door is open
    }
    // Cards: while something is out of reach, any card may be the shovel, the shoes or the bomb he needs.
    double appetite = sealed_ && v.handHasRoom ? 1.0 : CardAppetite(v.HandCount());
    const bool armed = StrikeReach(v) > 0;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (v.CardAt({x, y})) {
                double want = !armed && v.FloorAt({x, y}) == Objects::weaponCard ? kUnarmedWeaponWant : 1.0;
                add({x, y}, kCardGoal * appetite * want, kCardPerCell, true, {{x, y}});
            }
    if (frontOnBoard && !v.doorOpen && v.prisoner != front)
        add(front, kMonitorGoal * appetite * MonitorWant(v), kMonitorPerCell, true, {front});
    // The prey: the cells from which his longest weapon strikes it.
    int reach = StrikeReach(v);
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (v.EnemyAt({x, y}) && reach > 0)
                add({x, y}, kPreyGoal, Pursuer(v.character[x][y]) ? kPursuerPerCell : kPreyPerCell, false, FiringCells(v, {x, y}, reach),
                    true);
    if (sealed_) AddToolGoals(v);
}

void BotBrain::AddToolGoals(const BoardView& v) {
    auto add = [&](Cell c, const std::vector<Cell>& from) {
        if (!from.empty()) goals_.push_back(Goal{c, kToolGoal, kToolPerCell, false, false, Distances(v, from)});
    };
    for (const auto& card : v.hand) {
        if (card.subject == CardSubject::shovel) {
            // Stand next to a wall whose digging opens the way.
            for (int x = 0; x < kBoardSize; ++x)
                for (int y = 0; y < kBoardSize; ++y) {
                    Cell w{x, y};
                    if (v.FloorAt(w) != Objects::wall || !OpensWay(v, w)) continue;
                    std::vector<Cell> beside;
                    for (Cell s : kSteps)
                        if (!v.IsWall(w + s) && !v.OtherCharacterAt(w + s)) beside.push_back(w + s);
                    add(w, beside);
                }
        } else if (card.subject == CardSubject::bomb) {
            // Stand where a bomb lands next to an enemy nobody can reach: its blast goes through walls.
            for (int x = 0; x < kBoardSize; ++x)
                for (int y = 0; y < kBoardSize; ++y) {
                    Cell e{x, y};
                    if (!v.EnemyAt(e) || Reachable(v, FiringCells(v, e, std::max(1, StrikeReach(v))))) continue;
                    std::vector<Cell> throws;
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy) {
                            Cell t = e + Cell{dx, dy};
                            if (!BoardView::Inside(t) || v.IsWall(t)) continue;
                            for (Cell c : FiringCells(v, t, card.effectBound))
                                if (Manhattan(c, t) >= 2) throws.push_back(c);
                        }
                    add(e, throws);
                }
        }
    }
}

double BotBrain::Prospects(const BoardView& v, const Outcome& o) const {
    bool armed = ArmedAfter(v, o);
    double best = 0;
    for (const Goal& g : goals_) {
        if (g.consumed && g.cell == o.at) continue;  // taken by this very move
        if (g.prey && (!armed || Contains(o.removed, g.cell))) continue;
        int d = g.distance[o.at.x][o.at.y];
        if (d >= kFar) continue;
        best = std::max(best, g.value - g.perCell * d);
    }
    double gain = best;
    Cell front = v.MonitorFront();
    if (v.doorOpen && o.at == front && v.prisoner != front) gain += kDoor;
    if (!v.doorOpen) {
        double appetite = CardAppetite(v.HandCount() - (o.card ? 1 : 0));
        if (v.CardAt(o.at)) gain += kCardPickup * appetite;
        if ((o.passesMonitor || o.at == front) && v.prisoner != front) gain += kMonitorCard * appetite * MonitorWant(v);
    }
    return gain;
}

// ---- Costs: stamina and the card spent. ----

double BotBrain::Costs(const BoardView& v, const Outcome& o) const {
    int spent = o.cellsWalked + (o.card ? o.card->staminaNumber : 0);
    int gained = o.card && o.card->subject == CardSubject::potion ? kPotionStamina : 0;
    // A walk stops where the stamina runs out, and the game with it.
    if (v.stamina - o.cellsWalked <= 0 && !(v.doorOpen && o.at == v.MonitorFront())) return kGameLost;
    if (v.stamina - spent + gained <= 0) return kGameLost;
    double cost = StaminaPoint(v.stamina) * (spent - gained);
    if (o.card) cost += CardWorth(v, *o.card);
    return cost;
}

double BotBrain::Score(const BoardView& v, const Outcome& o) const {
    bool leaves = v.doorOpen && o.at == v.MonitorFront() && v.prisoner != o.at;
    double danger = leaves ? 0 : Danger(v, o) + Pressure(v, o);  // the next level starts clean
    return o.gain + Prospects(v, o) - danger - Room(v, o) - Costs(v, o);
}

// ---- What the hand allows. ----

bool BotBrain::ArmedAfter(const BoardView& v, const Outcome& o) const {
    for (const auto& h : v.hand)
        if (&h != o.card && Strikes(h.subject)) return true;
    return false;
}

bool BotBrain::HasWayOutAfter(const BoardView& v, const Outcome& o, bool wallsOnly) const {
    for (const auto& h : v.hand) {
        if (&h == o.card) continue;
        if (h.subject == CardSubject::shovel || h.subject == CardSubject::shoes) return true;
        if (!wallsOnly && h.type == CardType::WeaponCard) return true;
    }
    return false;
}

std::optional<int> BotBrain::SlotToTap(const BoardView& v, const BoardView::HandCard* card) {
    if (!card) return v.Selected() ? std::optional<int>(5) : std::nullopt;  // walking: put the card back
    if (card->slot == 5) return std::nullopt;
    return card->slot;
}

void BotBrain::Offer(const BoardView& v, const BoardView::HandCard* card, Cell target, bool tap, const Outcome& o,
                     const char* why) {
    BotPlan p;
    p.tapSlot = SlotToTap(v, card);
    p.tap = tap;
    p.target = target;
    p.use = card ? card->subject : CardSubject::walk;
    p.useBound = card ? card->effectBound : 0;
    if (failed_)
        for (const BotPlan& f : *failed_)
            if (f.SameMove(p)) return;
    // Keeping the selected card saves nothing in game terms, but it spares a tap and keeps the
    // choice steady from one look to the next.
    double keep = (card && card->slot == 5) || (!card && !v.Selected()) ? 0.5 : 0;
    p.value = Score(v, o) + keep + random_.Value() * kJitter;
    p.why = why;
    if (p.value > best_.value) best_ = p;
}

std::vector<BotBrain::Outcome> BotBrain::WalkOutcomes(const BoardView& v, Cell step, int reach) const {
    std::vector<Outcome> out;
    Outcome o;
    o.at = v.prisoner;
    Cell front = v.MonitorFront();
    for (int d = 1; d <= reach; ++d) {
        Cell n = o.at + step;
        if (v.IsWall(n) || v.OtherCharacterAt(n)) break;
        o.at = n;
        o.cellsWalked = d;
        o.passesMonitor |= n == front;
        Objects f = v.FloorAt(n);
        o.crossesFog |= f == Objects::fogTrap;
        Outcome end = o;
        if (f == Objects::oilStain) end.gain -= kOil;
        out.push_back(end);
        // A trap or a mine stops him; oil sends him sliding away.
        if (f == Objects::trap || f == Objects::mine || f == Objects::oilStain) break;
    }
    return out;
}

std::vector<Cell> BotBrain::AimCells(const BoardView& v, Cell step, int reach, bool throughWalls) {
    std::vector<Cell> cells;
    Cell c = v.prisoner;
    for (int d = 1; d <= reach; ++d) {
        c = c + step;
        if (!BoardView::Inside(c)) break;
        if (!throughWalls && v.IsWall(c)) break;
        cells.push_back(c);
        if (v.OtherCharacterAt(c)) break;
    }
    return cells;
}

void BotBrain::ConsiderWalks(const BoardView& v) {
    // A walk needs no selected card, or a free slot to send it back to.
    if (v.Selected() && !v.canDeselect) return;
    for (Cell step : kSteps)
        for (const Outcome& o : WalkOutcomes(v, step, kBoardSize)) Offer(v, nullptr, o.at, false, o, "walk");
}

void BotBrain::ConsiderSupplies(const BoardView& v) {
    for (const auto& card : v.hand) {
        double gain = 0;
        bool invisible = false, shield = false;
        switch (card.subject) {
            case CardSubject::heart: gain = v.lifes < 3 ? 0.8 * HitCost(v.lifes) : 0; break;
            case CardSubject::potion: gain = v.stamina < 30 ? 30 : 0; break;  // the points themselves count in Costs
            case CardSubject::shield: shield = !v.shield; gain = shield ? 30 : 0; break;
            case CardSubject::cam: invisible = true; gain = 10; break;
            default: continue;
        }
        for (Cell step : kSteps)
            for (Outcome o : WalkOutcomes(v, step, card.effectBound)) {
                o.card = &card;
                o.gain += gain;
                o.invisible = invisible;
                o.shield = shield;
                Offer(v, &card, o.at, false, o, CardSubjectName(card.subject));
            }
    }
}

void BotBrain::ConsiderWeapons(const BoardView& v) {
    const int enemies = v.EnemyCount();
    for (const auto& card : v.hand) {
        CardSubject s = card.subject;
        if (!Strikes(s) && s != CardSubject::baton) continue;
        for (Cell step : kSteps) {
            std::vector<Cell> aim = AimCells(v, step, card.effectBound);
            if (aim.empty() || !v.EnemyAt(aim.back())) continue;
            Cell t = aim.back();
            Outcome o;
            o.at = v.prisoner;
            o.card = &card;
            if (s == CardSubject::baton) {
                o.stunnedAt = t;
                o.gain = kStun;
            } else {
                o.removed.push_back(t);
                o.gain = kKill + (enemies == 1 ? kLastKill : 0) + (s == CardSubject::syringe ? kAllyBonus : 0);
            }
            Offer(v, &card, t, false, o, CardSubjectName(s));
        }
    }
}

void BotBrain::ConsiderBombs(const BoardView& v) {
    for (const auto& card : v.hand) {
        if (card.subject != CardSubject::bomb) continue;
        for (Cell step : kSteps) {
            std::vector<Cell> aim = AimCells(v, step, card.effectBound);
            for (size_t i = 0; i < aim.size(); ++i) {
                Cell t = aim[i];
                // A bomb next to him goes off with him inside the blast, unless he walks out first.
                double gain = i == 0 ? -kOwnBlast * HitCost(v.lifes) : 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        Cell b = t + Cell{dx, dy};
                        if (v.BombAt(b)) gain -= kKill * 0.2;  // a bomb already waits there
                        if (v.EnemyAt(b)) gain += kKill * (b == t || v.StunnedAt(b) ? kBombOnTarget : kBombNearTarget);
                        if (v.AllyAt(b)) gain -= kAllyLoss;
                    }
                if (gain <= 0) continue;
                Outcome o;
                o.at = v.prisoner;
                o.card = &card;
                o.gain = gain;
                Offer(v, &card, t, false, o, "bomb");
            }
        }
    }
}

void BotBrain::ConsiderMines(const BoardView& v) {
    for (const auto& card : v.hand) {
        if (card.subject != CardSubject::mine) continue;
        for (Cell step : kSteps) {
            std::vector<Cell> aim = AimCells(v, step, card.effectBound);
            for (Cell t : aim) {
                double gain = 0;
                // One that is stunned, or that strikes him from where it stands, is still there when the mine goes off.
                if (v.EnemyAt(t) && (v.StunnedAt(t) || AttacksFrom(v, t, v.prisoner, {}))) gain = kKill * kMineUnderStill;
                // A pursuer further along this line steps onto t next: nothing else is nearer to him.
                Cell behind = t + step;
                if (!v.EnemyAt(t) && v.FloorAt(t) != Objects::mine && BoardView::Inside(behind) && v.EnemyAt(behind) &&
                    Pursuer(v.CharacterAt(behind)) && !v.StunnedAt(behind)) {
                    Objects k = v.CharacterAt(behind);
                    int d = Manhattan(behind, v.prisoner);
                    bool attacksInstead = Kind(k).attack == Attack::neighbour ? d == 1 : d <= GunReach(k);
                    if (!attacksInstead && t != v.prisoner) gain = kKill * kMineOnPath;
                }
                if (gain <= 0) continue;
                Outcome o;
                o.at = v.prisoner;
                o.card = &card;
                o.gain = gain;
                Offer(v, &card, t, false, o, "mine");
            }
        }
    }
}

void BotBrain::ConsiderJumps(const BoardView& v) {
    for (const auto& card : v.hand) {
        if (card.subject != CardSubject::shoes) continue;
        int r = card.effectBound;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) {
                Cell t = v.prisoner + Cell{dx, dy};
                if (!BoardView::Inside(t) || v.IsWall(t) || v.OtherCharacterAt(t) || t == v.prisoner) continue;
                Outcome o;
                o.at = t;
                o.card = &card;
                o.passesMonitor = t == v.MonitorFront();
                Offer(v, &card, t, true, o, "jump");
            }
    }
}

void BotBrain::ConsiderShovel(const BoardView& v) {
    for (const auto& card : v.hand) {
        if (card.subject != CardSubject::shovel) continue;
        for (Cell step : kSteps) {
            Cell t = v.prisoner + step;
            if (!BoardView::Inside(t)) continue;
            Outcome o;
            o.at = v.prisoner;
            o.card = &card;
            if (v.EnemyAt(t)) {
                // A hole dug under an enemy holds it.
                o.stunnedAt = t;
                o.gain = kStun;
            } else if (v.FloorAt(t) == Objects::wall) {
                o.gain = OpensWay(v, t) ? kOpensWay : 0;
            } else {
                continue;  // anywhere else it leaves a trap in his own way
            }
            Offer(v, &card, t, false, o, "shovel");
        }
    }
}

void BotBrain::ConsiderPasses(const BoardView& v) {
    // A weapon fired at nothing (or, at worst, at an ally) ends the turn where he stands: the way
    // out when nothing else moves him.
    for (const auto& card : v.hand) {
        if (card.type != CardType::WeaponCard) continue;
        for (Cell step : kSteps) {
            std::vector<Cell> aim = AimCells(v, step, card.effectBound);
            if (aim.empty() || v.EnemyAt(aim.back())) continue;  // that is an attack, weighed above
            Outcome o;
            o.at = v.prisoner;
            o.card = &card;
            o.gain = v.AllyAt(aim.back()) ? -kAllyLoss : 0;
            if (card.subject == CardSubject::bomb && aim.size() == 1) o.gain -= kOwnBlast * HitCost(v.lifes);
            Offer(v, &card, aim.back(), false, o, "pass");
        }
    }
}

BotPlan BotBrain::Decide(const BoardView& v, const std::vector<BotPlan>& failed) {
    best_ = BotPlan{};
    failed_ = &failed;
    PrepareGoals(v);
    ConsiderWalks(v);
    ConsiderSupplies(v);
    ConsiderWeapons(v);
    ConsiderBombs(v);
    ConsiderMines(v);
    ConsiderJumps(v);
    ConsiderShovel(v);
    ConsiderPasses(v);
    failed_ = nullptr;
    if (best_.value <= -1e17) {
        // Nothing the brain knows moves him: try a step in some direction; the driver notices
        // when it starts nothing and tries the next.
        Cell s = kSteps[random_.Range(0, 3)];
        best_ = BotPlan{v.Selected() && v.canDeselect ? std::optional<int>(5) : std::nullopt, false, v.prisoner + s,
                        CardSubject::walk, 0, -1e17, "stuck"};
    }
    return best_;
}

}  // namespace zarvik
