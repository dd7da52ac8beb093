#include "bot/BotBrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zarvik {

namespace {
constexpr Cell kSteps[4] = {kLeft, kUp, kRight, kDown};

bool IsGunKind(Objects o) { return o == Objects::gunEnemy || o == Objects::shotGunEnemy || o == Objects::rifleEnemy; }
int GunReach(Objects o) { return o == Objects::gunEnemy ? 2 : o == Objects::shotGunEnemy ? 3 : 5; }
bool Hazard(Objects floor) { return floor == Objects::mine || floor == Objects::trap || floor == Objects::fogTrap; }
int Manhattan(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
bool IsWeapon(CardSubject s) { return static_cast<int>(s) <= static_cast<int>(CardSubject::bomb); }
}  // namespace

std::array<std::array<int, kBoardSize>, kBoardSize> BotBrain::Threats(const BoardView& v, Cell ignore) {
    std::array<std::array<int, kBoardSize>, kBoardSize> t{};
    auto mark = [&](Cell c, int w) {
        if (BoardView::Inside(c)) t[c.x][c.y] += w;
    };
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            Cell e{x, y};
            if (e == ignore) continue;
            Objects k = v.character[x][y];
            if (k == Objects::knifeEnemy || k == Objects::doctorEnemy || k == Objects::batEnemy) {
                for (Cell s : kSteps) mark(e + s, k == Objects::knifeEnemy ? 3 : 2);
            } else if (IsGunKind(k) || k == Objects::bomberEnemy) {
                int reach = k == Objects::bomberEnemy ? 4 : GunReach(k);
                for (Cell s : kSteps) {
                    Cell c = e;
                    for (int d = 1; d <= reach; ++d) {
                        c = c + s;
                        if (v.IsWall(c) || BoardView::IsEnemy(v.CharacterAt(c)) || v.AllyAt(c)) break;
                        if (k != Objects::bomberEnemy || d >= 3) mark(c, k == Objects::bomberEnemy ? 1 : 3);
                    }
                }
            }
        }
    return t;
}

Cell BotBrain::WalkEnd(const BoardView& v, Cell from, Cell step, int cells, int& walked) {
    Cell c = from;
    walked = 0;
    for (int i = 0; i < cells; ++i) {
        Cell n = c + step;
        if (v.IsWall(n) || v.CharacterAt(n) != Objects::empty) break;
        c = n;
        ++walked;
        if (v.FloorAt(c) == Objects::trap || v.FloorAt(c) == Objects::mine) break;
    }
    return c;
}

std::optional<int> BotBrain::SelectFor(const BoardView& v, const BoardView::HandCard* card) const {
    const BoardView::HandCard* selected = nullptr;
    for (auto& h : v.hand)
        if (h.slot == 5) selected = &h;
    if (!card) {  // walking: the selected card must go back first
        if (selected) return 5;
        return std::nullopt;
    }
    if (card->slot == 5) return std::nullopt;
    return card->slot;
}

double BotBrain::WalkValue(const BoardView& v, Cell end, int cells,
                           const std::array<std::array<int, kBoardSize>, kBoardSize>& threat) const {
    double value = -0.6 * cells;
    int t = threat[end.x][end.y];
    if (v.invisible <= 1) value -= 60.0 * t * (v.shield ? 0.5 : 1.0);
    Objects f = v.FloorAt(end);
    if (Hazard(f)) value -= 80;
    if (f == Objects::oilStain) value -= 3;
    if ((f == Objects::weaponCard || f == Objects::eyecard) && v.handHasRoom) value += 45;
    Cell front{v.monitor.x, v.monitor.y - 1};
    if (v.monitor.x >= 0) {
        if (v.doorOpen) {
            value += end == front ? 400 : 20.0 - 2.0 * Manhattan(end, front);
        } else if (end == front && v.handHasRoom) {
            value += 30;
        }
    }
    // Drift toward the nearest card pickup or, with weapons in hand, toward the enemies.
    int nearest = 99;
    bool armed = false;
    for (auto& h : v.hand) armed |= IsWeapon(h.subject) && h.subject != CardSubject::mine;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            Objects f2 = v.floor[x][y];
            bool goal = (v.handHasRoom && (f2 == Objects::weaponCard || f2 == Objects::eyecard)) ||
                        (armed && BoardView::IsEnemy(v.character[x][y]));
            if (goal) nearest = std::min(nearest, Manhattan(end, {x, y}));
        }
    if (nearest < 99) value -= 1.5 * nearest;
    if (v.stamina - cells < 15) value -= 5.0 * cells;
    return value;
}

void BotBrain::ConsiderAttacks(const BoardView& v, BotPlan& best) {
    for (auto& card : v.hand) {
        CardSubject s = card.subject;
        bool shoots = s == CardSubject::knife || s == CardSubject::gun || s == CardSubject::shotgun ||
                      s == CardSubject::rifle || s == CardSubject::baton || s == CardSubject::syringe ||
                      s == CardSubject::bomb;
        if (!shoots) continue;
        for (Cell step : kSteps) {
            Cell c = v.prisoner;
            for (int d = 1; d <= card.effectBound; ++d) {
                c = c + step;
                if (!BoardView::Inside(c) || v.IsWall(c)) break;
                Objects k = v.CharacterAt(c);
                if (k == Objects::allied) break;
                if (!BoardView::IsEnemy(k)) continue;
                double value = 0;
                if (s == CardSubject::bomb) {
                    if (d < 2) break;
                    for (int bx = -1; bx <= 1; ++bx)
                        for (int by = -1; by <= 1; ++by) {
                            Cell b = c + Cell{bx, by};
                            if (BoardView::IsEnemy(v.CharacterAt(b))) value += 110;
                            if (v.AllyAt(b)) value -= 150;
                        }
                } else if (s == CardSubject::baton) {
                    value = 40;
                } else {
                    value = s == CardSubject::syringe ? 150 : 140;
                }
                auto threat = Threats(v, c);
                value -= 50.0 * threat[v.prisoner.x][v.prisoner.y] * (v.shield ? 0.5 : 1.0);
                value -= 2.0 * card.staminaNumber;
                if (value > best.value) {
                    best = BotPlan{SelectFor(v, &card), false, c, value, std::string("attack with ") + CardSubjectName(s)};
                }
                break;
            }
        }
    }
}

void BotBrain::ConsiderWalks(const BoardView& v, BotPlan& best) {
    auto threat = Threats(v);
    // Plain walks (the selected card, if any, goes back to the hand first).
    bool canWalk = v.canDeselect || std::none_of(v.hand.begin(), v.hand.end(), [](auto& h) { return h.slot == 5; });
    for (Cell step : kSteps) {
        for (int d = 1; d < kBoardSize; ++d) {
            int walked = 0;
            Cell end = WalkEnd(v, v.prisoner, step, d, walked);
            if (walked < d) break;
            double value = WalkValue(v, end, walked, threat) + random_.Value() * 0.5;
            if (canWalk && value > best.value)
                best = BotPlan{SelectFor(v, nullptr), false, end, value, "walk"};
            // The supplies that walk: the same path within the card's reach.
            for (auto& card : v.hand) {
                if (d > card.effectBound) continue;
                double bonus = 0;
                switch (card.subject) {
                    case CardSubject::heart: bonus = v.lifes < 3 ? 70 : -50; break;
                    case CardSubject::potion: bonus = v.stamina < 45 ? 60 : -20; break;
                    case CardSubject::shield: bonus = v.shield ? -50 : (threat[end.x][end.y] > 0 ? 50 : 8); break;
                    case CardSubject::cam: bonus = threat[end.x][end.y] > 0 ? 45 : -10; break;
                    default: continue;
                }
                if (card.subject == CardSubject::shield || card.subject == CardSubject::cam) {
                    // The benefit takes the sting out of the threat.
                    bonus += 40.0 * threat[end.x][end.y];
                }
                double v2 = value + bonus - 2.0 * card.staminaNumber;
                if (v2 > best.value)
                    best = BotPlan{SelectFor(v, &card), false, end, v2, std::string("supply ") + CardSubjectName(card.subject)};
            }
        }
    }
}

void BotBrain::ConsiderEscape(const BoardView& v, BotPlan& best) {
    for (auto& card : v.hand) {
        if (card.subject == CardSubject::shoes) {
            auto threat = Threats(v);
            for (int dx = -card.effectBound; dx <= card.effectBound; ++dx)
                for (int dy = -card.effectBound; dy <= card.effectBound; ++dy) {
                    Cell t = v.prisoner + Cell{dx, dy};
                    if (!BoardView::Inside(t) || v.IsWall(t) || BoardView::IsEnemy(v.CharacterAt(t)) || t == v.prisoner) continue;
                    double value = WalkValue(v, t, 0, threat) - 25;
                    if (value > best.value) best = BotPlan{SelectFor(v, &card), true, t, value, "jump"};
                }
        } else if (card.subject == CardSubject::shovel) {
            for (Cell step : kSteps) {
                Cell t = v.prisoner + step;
                if (BoardView::Inside(t) && v.FloorAt(t) == Objects::wall && -40 > best.value)
                    best = BotPlan{SelectFor(v, &card), false, t, -40, "dig"};
            }
        }
    }
}

BotPlan BotBrain::Decide(const BoardView& v) {
    BotPlan best;
    ConsiderAttacks(v, best);
    ConsiderWalks(v, best);
    ConsiderEscape(v, best);
    if (best.value <= -1e17) {
        // Nothing moves him: spend the selected card, or any card, on the first neighbour.
        for (auto& card : v.hand) {
            for (Cell step : kSteps) {
                Cell t = v.prisoner + step;
                if (BoardView::Inside(t)) return BotPlan{SelectFor(v, &card), card.subject == CardSubject::shoes, t, -1000, "spend"};
            }
        }
        best = BotPlan{std::nullopt, false, v.prisoner + kRight, -1000, "stuck"};
    }
    return best;
}

}  // namespace zarvik
