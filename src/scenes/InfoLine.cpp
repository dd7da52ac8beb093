/*
 * Builds the text that tells the player what he points at, and writes it to a label on each
 * Update. Pointed turns touch and hover input into a screen point, Describe finds the card,
 * character or hazard there, and DescribeCharacter passes a character's forecast outcomes to
 * NextTurn to be put into words. Update picks one source by priority: the pointed thing, then the
 * gesture hint, then the selected card. Descriptions and card lines are cached in members and made
 * again when their keys differ.
 */
#include "scenes/InfoLine.h"

#include <algorithm>
#include <cmath>

#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/BoardConstants.h"
#include "core/CellQuery.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/PlayerWords.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "enemies/TurnCharacter.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/TextWords.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "scenes/GameQueries.h"
#include "scenes/GestureHint.h"
#include "ui/ThreatPreview.h"

namespace zarvik {

namespace {

// Meant for unit steps: x is tested before y, and whatever is left over, a zero step included,
// reads "down".
std::string StepWord(Cell d) {
    if (d.x > 0) return "right";
    if (d.x < 0) return "left";
    if (d.y > 0) return "up";
    return "down";
}

// A cell as seen from a character `d` away: "its own cell", "the cell 2 left of it", "the cell 1
// right and 3 up of it".
std::string CellFrom(Cell d) {
    if (d == Cell{}) return "its own cell";
    std::string parts;
    if (d.x != 0) parts = std::to_string(std::abs(d.x)) + (d.x > 0 ? " right" : " left");
    // With d = (-2, 3) the x part gives "2 left" and this adds " and 3 up", so the result is "the
    // cell 2 left and 3 up of it".
    if (d.y != 0) parts += (parts.empty() ? "" : " and ") + std::to_string(std::abs(d.y)) + (d.y > 0 ? " up" : " down");
    return "the cell " + parts + " of it";
}

// A distance of 1 summed over both axes: the four orthogonal neighbours pass, while diagonals (sum
// 2) and the own cell (sum 0) fail.
bool Beside(Cell c, Cell own) {
    const Cell d = c - own;
    return std::abs(d.x) + std::abs(d.y) == 1;
}

// Keeps the first-seen order and no duplicates. NextTurn relies on this when it takes a count of 4
// neighbouring cells to mean all four sides.
void AddOnce(std::vector<Cell>& cells, Cell c) {
    if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
}

// "a", "a or b", "a, b or c".
std::string OneOf(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}

// The ways from `own` to cells beside it, in the order left, up, right, down: "left", "left or up",
// "left, up or right".
std::string WaysOf(const std::vector<Cell>& cells, Cell own) {
    std::vector<std::string> words;
    // The fixed order makes the wording independent of the order of the outcomes. Cells that are
    // not beside `own` are silently left out, so callers check Beside for all of them first.
    for (Cell step : {Cell{-1, 0}, Cell{0, 1}, Cell{1, 0}, Cell{0, -1}})
        if (std::find(cells.begin(), cells.end(), own + step) != cells.end()) words.push_back(StepWord(step));
    return OneOf(words);
}

// What lies on a cell and has no turn of its own to tell, in the game's words.
std::string HazardLine(const GameObject& o) {
    if (o.tag == Tags::Mine) return "MINE\nblows up whoever steps on it";
    if (o.tag == Tags::Trap) return "HOLE TRAP\nholds you for 2 turn cycles, a guard for 2 of its turns";
    if (o.tag == Tags::FogTrap) return "FOG TRAP\nwounds you; stuns a guard or an ally for 2 of its turns";
    if (o.tag == Tags::OilStain) return "OIL\nstep on it and you slide on along the row or column";
    if (o.tag == Tags::Bomb) return "LIT BOMB\nblasts the 3 x 3 cells around it on its turn";
    if (o.tag == Tags::Card) return "CARD\nwalk onto it to take it into your hand";
    // Tested by component rather than by tag, and ahead of the wall test, so an object that has it
    // is told as the exit whether or not it is also tagged as a wall.
    if (const auto* tv = o.GetComponent<TeleTvSuppliesAndDoor>())
        return tv->becomeDoor ? "EXIT DOOR\nrest on the marked cell in front of it to leave the level"
                              : "EXIT MONITOR\nstop in front of it for a card; with no enemy left it opens";
    if (o.tag == Tags::Wall) return "WALL\nstops walks and shots; the shovel digs through";
    if (o.tag == Tags::Player) return "MR. SMITH\npress anywhere on the board, slide the way he walks, release";
    // An empty line means nothing to tell; Describe then goes on to the next layer.
    return "";
}

}  // namespace

void InfoLine::Awake() {
    RegisterSingleton(this);
}

std::string InfoLine::DescribeCharacter(GameObject& o) {
    std::string name = UpperCase(PlayerWords::KindName(PlayerWords::InnerNameOf(o.name())));
    if (name.empty()) name = "GUARD";
    auto* tc = o.GetComponent<TurnCharacter>();
    if (!tc) return name;
    std::string line = name;
    // A range of 1 or less is left out of the line.
    if (tc->LookRange() > 1) line += ", sees " + std::to_string(tc->LookRange()) + " cells along its row and column";
    GameObject* prisoner = World::current().FindWithTag(Tags::Player);
    if (!prisoner) return line;
    const Cell me = CellOf(prisoner->position());
    const Cell own = CellOf(o.position());
    // The forecast of the board as it stands, the prisoner where he is: the character's own
    // decision code answers.
    const auto threats = ThreatPreview::Forecast(CardSubject::walk, me);
    // Points into `threats`, so that vector has to outlive the NextTurn call below.
    const ThreatPreview::CharacterThreat* mine = nullptr;
    for (const auto& t : threats)
        if (t.who.handle() == o.handle()) mine = &t;
    // Covers a character absent from the forecast as well as one with no outcomes; NextTurn
    // therefore gets at least one outcome from here.
    if (!mine || mine->outcomes.empty()) return line + "\nits next turn comes in the next cycle";
    // NextTurn returns verb phrases such as "steps left", which complete this sentence.
    return line + "\nnext turn it " + NextTurn(mine->outcomes, me, own, o.GetComponent<EnemyLocker>());
}

std::string InfoLine::NextTurn(const std::vector<TurnOutcome>& outs, Cell prisoner, Cell own,
                               const EnemyLocker* locker) {
    // What each way of the draw does, in the player's words: a step (one cell, a way), a cell
    // acted on, an attack on him, or staying. Ways that come to the same are told once.
    bool attacks = false, stays = false;
    std::vector<Cell> steps, acted;
    for (const TurnOutcome& t : outs) {
        // The order of the tests matters: an outcome that hits the prisoner counts as an attack
        // even if it hits other cells or also walks. Otherwise a hit outranks a walk, and just its
        // first cell is kept. A walk to the own cell falls through to staying.
        if (std::find(t.hits.begin(), t.hits.end(), prisoner) != t.hits.end())
            attacks = true;
        else if (!t.hits.empty())
            AddOnce(acted, t.hits.front());
        else if (t.walkTo && *t.walkTo != own)
            AddOnce(steps, *t.walkTo);
        else
            stays = true;
    }
    std::vector<std::string> ways;
    if (attacks) ways.push_back("attacks you");
    if (!acted.empty()) {
        // The own cell is not beside itself, so {own, left neighbour} is told as "acts on one of 2
        // cells".
        const bool beside = std::all_of(acted.begin(), acted.end(), [&](Cell c) { return Beside(c, own); });
        if (acted.size() == 1)
            ways.push_back("acts on " + CellFrom(acted.front() - own));
        else if (beside && acted.size() == 4)
            ways.push_back("acts on any cell beside it");
        else if (beside)
            ways.push_back("acts on the cell " + WaysOf(acted, own) + " of it");
        else
            ways.push_back("acts on one of " + std::to_string(acted.size()) + " cells");
    }
    if (!steps.empty()) {
        const bool beside = std::all_of(steps.begin(), steps.end(), [&](Cell c) { return Beside(c, own); });
        if (beside && steps.size() == 4)
            ways.push_back("steps one cell, any way");
        else if (beside)
            ways.push_back("steps " + WaysOf(steps, own));
        else
            ways.push_back("moves to one of " + std::to_string(steps.size()) + " cells");
    }
    if (stays) {
        if (locker && locker->lockedTurns > 0)
            ways.push_back("stays, stunned for " + std::to_string(locker->lockedTurns) + " more");
        else
            ways.push_back("stays where it is");
    }
    // One way, or one step told with its choice of directions: certain only when nothing varies.
    const bool certain = ways.size() == 1 && steps.size() <= 1 && acted.size() <= 1;
    return certain ? OneOf(ways) : OneOf(ways) + ", as chance decides";
}

std::string InfoLine::Describe(World& w, Vec2 screen) {
    // Hand cards are looked up by the exact world point and must be children of the hand. A card
    // lying on the board fails that test and is found by its cell further down.
    const Vec3 p = w.camera.ScreenToWorldPoint(screen);
    // A card in the hand: its name, what it does, its reach and its cost.
    if (GameObject* o = w.OverlapPoint(p.xy(), LayerSets::card))
        if (auto* card = o->GetComponent<CardController>(); card && o->tag == Tags::Card)
            if (CardBoardManager* hand = CardBoardManager::In(w); hand && o->parent() == &hand->gameObject())
                return PlayerWords::CardLine(card->subject, card->effectBound, card->staminaNumber);
    const Cell c = CellOf(p);
    if (!OnBoard(c)) return "";
    const LayerMask characters{Layers::Enemy, Layers::Allied};
    // Characters come before the layers below, so a guard standing on a trap is told as the guard.
    if (GameObject* o = CellQuery(w, c, characters)) return DescribeCharacter(*o);
    // The order is the priority when several things share a cell; the first with a non-empty line
    // wins.
    for (LayerMask m :
         {LayerMask{Layers::Bomb}, LayerMask{Layers::Player}, LayerMask{Layers::Mine}, LayerMask{Layers::Trap},
          LayerMask{Layers::FogTrap}, LayerMask{Layers::Oil}, LayerMask{Layers::Card}, LayerMask{Layers::Wall}})
        if (GameObject* o = CellQuery(w, c, m)) {
            std::string line = HazardLine(*o);
            if (!line.empty()) return line;
        }
    return "";
}

// Tracks the first touch across frames, so it has to run each frame while the board shows. A
// finished reading outranks the hover point until it expires, even during a new press.
std::optional<Vec2> InfoLine::Pointed() {
    const Input& in = world().input;
    const double now = world().time().time;
    if (in.touchCount > 0) {
        const Touch& t = in.GetTouch(0);
        if (t.phase == TouchPhase::Began) {
            pressing_ = true;
            pressAt_ = t.position;
            pressTime_ = now;
            travel_ = 0;
        } else if (pressing_) {
            // The farthest distance so far is kept, so a finger that slides away and comes back
            // does not count as resting.
            travel_ = std::max(travel_, std::sqrt((t.position - pressAt_).SqrLength()));
            // A finger that rests reads what it rests on (a slide is an aim, not a reading).
            if (travel_ <= kSlop && now - pressTime_ >= kLongPress) {
                read_ = pressAt_;
                // Pushed forward on each frame the finger still rests. Pressed at 10.0 s and
                // lifted at 12.0 s, the reading starts at 10.5 s and lasts until 14.5 s.
                readUntil_ = now + kLinger;
            }
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) pressing_ = false;
        }
    }
    if (read_ && now < readUntil_) return read_;
    read_.reset();
    if (in.hover && in.touchCount == 0) return in.hover;
    return std::nullopt;
}

void InfoLine::Update() {
    if (In(world()) != this) return;
    const GameManager* gm = GameManager::In(world());
    // Without a manager or a started game this is the menu, so `playing` implies that `gm` is not
    // null; the uses of `gm` below depend on it.
    const auto screen = gm && gm->GAMESTART ? GameQueries::ScreenShown(world()) : GameQueries::Shows::menu;
    const bool playing = screen == GameQueries::Shows::board || screen == GameQueries::Shows::tutorial;
    static const std::string kNothing, kGesture(GestureHint::kText);
    // Points at a static or member string that outlives this call, which avoids copying text every
    // frame.
    const std::string* next = nullptr;
    if (playing) {
        if (std::optional<Vec2> at = Pointed()) {
            // Described again only when the point, the turn or the board changed.
            const uint64_t stamp = world().ColliderStamp(
                LayerMask{Layers::Enemy, Layers::Allied, Layers::Player, Layers::Mine, Layers::Trap, Layers::FogTrap,
                          Layers::Oil, Layers::Card, Layers::Wall, Layers::Bomb});
            // The stamp covers the layers Describe looks at, so a changed board refreshes the text
            // even under a still pointer in the same turn.
            if (!(describedAt_ == *at) || describedCycle_ != gm->cyclesStarted || describedTurn_ != gm->turnIndex ||
                describedStamp_ != stamp) {
                described_ = Describe(world(), *at);
                describedAt_ = *at;
                describedCycle_ = gm->cyclesStarted;
                describedTurn_ = gm->turnIndex;
                describedStamp_ = stamp;
            }
            if (!described_.empty()) next = &described_;
        }
        if (!next)
            if (GestureHint* hint = GestureHint::In(world()); hint && hint->shown()) next = &kGesture;
        if (!next)
            if (CardBoardManager* hand = CardBoardManager::In(world()))
                if (CardController* card = hand->ACTIONCARD.get()) {
                    // Its words are made again only for another card.
                    const CardWords words{card->subject, card->effectBound, card->staminaNumber};
                    if (!(cardWords_ == words)) {
                        cardWords_ = words;
                        cardLine_ = PlayerWords::CardLine(card->subject, card->effectBound, card->staminaNumber);
                    }
                    next = &cardLine_;
                }
    } else {
        // Drops a half-made press and any lingering reading, so neither carries over when the
        // board shows again.
        pressing_ = false;
        read_.reset();
    }
    const std::string& shown = next ? *next : kNothing;
    // Both the stored text and the label are assigned just when they differ, so an unchanged line
    // costs comparisons alone.
    if (text_ != shown) text_ = shown;
    if (TextLabel* l = label.get(); l && l->text != text_) l->text = text_;
}

}  // namespace zarvik
