/*
 * Floats short texts over the board's cells and leans the prisoner's sprites toward whatever
 * refused his move. Each event call builds its text and hands it to Show, which takes a slot,
 * finds a clear spot and draws the first frame. Update then lifts and fades the labels through
 * Place, frees their slots, and stops itself when no label or lean is left. Entry i of live_
 * describes slot i, and a negative start time marks a free slot or no lean.
 */
#include "ui/BoardLabels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "core/BoardConstants.h"
#include "core/CellQuery.h"
#include "core/Layers.h"
#include "core/PlayerWords.h"
#include "core/Tags.h"
#include "platform/GameObject.h"
#include "platform/TextWords.h"
#include "platform/World.h"
#include "player/BodyController.h"
#include "player/PlayerController.h"

namespace zarvik {

namespace {

constexpr float kHeight = 0.46f;     // cells: one line of text on its plate
// Show adds this per character to the padding: "STUNNED FOR 1 TURN" has 18 characters, so its
// plate is 0.5 + 18 * 0.18 = 3.74 cells wide.
constexpr float kPerLetter = 0.18f;  // cells a capital letter takes at the label's size
constexpr float kPadding = 0.5f;
constexpr float kAbove = 0.6f;      // a label begins this far over the cell's centre
constexpr float kBumpReach = 0.2f;  // cells the prisoner leans toward what stopped him
constexpr float kBoardLow = -0.5f, kBoardHigh = kBoardSize - 0.5f;

// Show casts its Tone to this number, so the cases must follow the order of that enum; an unlisted
// value gets the plain off-white.
Color ToneColour(int tone) {
    switch (tone) {
        case 0:
            return {1.0f, 0.5f, 0.45f, 1};  // hurt
        case 1:
            return {0.6f, 0.85f, 1.0f, 1};  // saved by the shield
        case 2:
            return {1.0f, 0.88f, 0.4f, 1};  // held, stunned
        default:
            return {0.95f, 0.93f, 0.88f, 1};
    }
}

// Who a character is as the player knows it ("GUARD WITH A KNIFE").
std::string WhoIs(const std::string& inner) {
    return UpperCase(PlayerWords::KindName(inner));
}

}  // namespace

// The slots must be filled before this runs, since live_ takes its size from them. A second
// instance leaves early with live_ empty, which makes its Show do nothing.
void BoardLabels::Awake() {
    if (!RegisterSingleton(this)) return;
    State(world()).outlets.labels.Fill(*this, *this);
    live_.assign(slots.size(), Live{});
    for (const Slot& s : slots)
        if (GameObject* o = s.object.get()) o->SetActive(false);
    SetUpdating(false);  // until a label shows
}

std::string BoardLabels::StruckText(const std::string& by, bool blocked) {
    const std::string who = WhoIs(by);
    if (blocked) return who.empty() ? "SHIELD BLOCKED" : "SHIELD BLOCKED: " + who;
    return who.empty() ? "-1 LIFE" : "-1 LIFE: " + who;
}

// The two names are compared exactly, and any other holder reads as STUNNED. One cycle gives "HIS
// TURN IS LOST", two give "HIS NEXT 2 TURNS ARE LOST".
std::string BoardLabels::HeldText(const std::string& by, int32_t cycles) {
    const char* how = by == "doctor" ? "SEDATED" : by == "hole trap" ? "TRAPPED" : "STUNNED";
    const std::string lost =
        cycles == 1 ? "HIS TURN IS LOST" : "HIS NEXT " + std::to_string(cycles) + " TURNS ARE LOST";
    return std::string(how) + ": " + lost;
}

std::string BoardLabels::StunnedText(int32_t turns) {
    return "STUNNED FOR " + std::to_string(turns) + (turns == 1 ? " TURN" : " TURNS");
}

// The checks run from the edge inward: off the board first, then a character on the cell, then a
// wall. A character is therefore named even where the board also holds a wall, and anything
// unrecognised ends as plain "BLOCKED".
std::string BoardLabels::RefusedText(World& world, Cell blocked) {
    if (!OnBoard(blocked)) return "THE BOARD ENDS HERE";
    if (GameObject* o = CellQuery(world, blocked, LayerMask{Layers::Enemy, Layers::Allied})) {
        const std::string who = WhoIs(PlayerWords::InnerNameOf(o->name()));
        return who.empty() ? "BLOCKED" : "BLOCKED: " + who;
    }
    const BoardManager* bm = BoardManager::In(world);
    if (GameObject* o = bm ? bm->board.Get(blocked) : nullptr; o && o->tag == Tags::Wall)
        return o->GetComponent<TeleTvSuppliesAndDoor>() ? "BLOCKED: THE EXIT MONITOR" : "BLOCKED: A WALL";
    return "BLOCKED";
}

// Snapped to the cell he is in, so a label raised in mid-step still sits over a cell's centre.
// With no prisoner in the scene it gives the zero point.
Vec2 BoardLabels::PrisonerPoint() const {
    const GameObject* p = world().FindWithTag(Tags::Player);
    return p ? CellOf(p->position()).ToWorld2() : Vec2{};
}

void BoardLabels::PrisonerStruck(const std::string& by, bool blocked) {
    Show(StruckText(by, blocked), PrisonerPoint(), blocked ? Tone::Saved : Tone::Hurt);
}

void BoardLabels::PrisonerHeld(const GameObject& by, int32_t cycles) {
    Show(HeldText(PlayerWords::InnerNameOf(by.name()), cycles), PrisonerPoint(), Tone::Held);
}

void BoardLabels::CharacterStunned(const GameObject& who, int32_t turns) {
    Show(StunnedText(turns), CellOf(who.position()).ToWorld2(), Tone::Held);
}

void BoardLabels::Missed(Cell target) {
    Show(kMissed, target.ToWorld2(), Tone::Plain);
}

void BoardLabels::MoveRefused(Cell from, Cell step) {
    const Cell blocked = from + step;
    // Past the edge there is no cell to label, so the text goes over the one he stands on.
    Show(RefusedText(world(), blocked), (OnBoard(blocked) ? blocked : from).ToWorld2(), Tone::Plain);
    StartBump({static_cast<float>(step.x), static_cast<float>(step.y)});
}

void BoardLabels::StartBump(Vec2 step) {
    // This must come before the new start time is set, because finishing a bump resets bumpAt_ to
    // -1. It also takes the old shift off the old sprites while bumped_ still lists them.
    Bump(kBump);  // a bump still under way comes back first
    bumpAt_ = world().time().time;
    bumpStep_ = step;
    bumped_.clear();
    GameObject* p = world().FindWithTag(Tags::Player);
    auto* pc = p ? p->GetComponent<PlayerController>() : nullptr;
    if (Animator* body = pc ? pc->animator.get() : nullptr) {
        bumped_.emplace_back(body->gameObject().GetComponent<SpriteRenderer>());
        if (auto* bc = body->gameObject().GetComponent<BodyController>()) bumped_.push_back(bc->gunRend);
    }
}

void BoardLabels::Show(const std::string& text, Vec2 cell, Tone tone) {
    if (live_.empty()) return;
    const double now = world().time().time;
    // A free slot, else the oldest.
    size_t pick = 0;
    // The first free slot ends the search; with none free, pick holds the smallest start time, and
    // that label is overwritten.
    for (size_t i = 0; i < live_.size(); ++i) {
        if (live_[i].born < 0) {
            pick = i;
            break;
        }
        if (live_[i].born < live_[pick].born) pick = i;
    }
    Live& l = live_[pick];
    l.text = text;
    l.born = now;
    l.colour = ToneColour(static_cast<int>(tone));
    l.width = std::min(kBoardHigh - kBoardLow, kPadding + kPerLetter * static_cast<float>(text.size()));
    // On the board, and over the labels already there rather than on them.
    Vec2 at{std::clamp(cell.x, kBoardLow + l.width * 0.5f, kBoardHigh - l.width * 0.5f), cell.y + kAbove};
    // Each pass compares the new label with where the others have risen to by now, and any overlap
    // lifts it to just above that one. A second label on the same cell in the same frame goes from
    // 0.6 to 0.6 + 0.46 + 0.02 = 1.08 over the centre. Since it only moves up, it cannot meet a
    // label it has cleared again, and the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < live_.size(); ++i) {
            const Live& o = live_[i];
            if (i == pick || o.born < 0) continue;
            const float oy = o.at.y + kRise * static_cast<float>(now - o.born) / kLife;
            if (std::abs(o.at.x - at.x) < (o.width + l.width) * 0.5f && std::abs(oy - at.y) < kHeight) {
                at.y = oy + kHeight + 0.02f;
                moved = true;
            }
        }
    }
    // The cap leaves room for the whole rise: at the end of its life the plate's top edge just
    // touches the board's upper edge.
    l.at = {at.x, std::min(at.y, kBoardHigh - kHeight * 0.5f - kRise)};
    // Drawn at age zero at once, so the label does not wait for the next Update, which may have
    // been switched off.
    Place(pick, 0.0f);
    SetUpdating(true);
}

// Opacity stays full until kFade before the end, then falls evenly to zero, so it is half gone
// midway through the fade. The plate follows at 0.85 of the text's opacity.
void BoardLabels::Place(size_t i, float age) {
    const Slot& s = slots[i];
    const Live& l = live_[i];
    GameObject* o = s.object.get();
    if (!o) return;
    if (l.born < 0 || age >= kLife) {
        if (o->activeSelf()) o->SetActive(false);
        return;
    }
    const float alpha = age < kLife - kFade ? 1.0f : std::max(0.0f, (kLife - age) / kFade);
    o->SetPosition({l.at.x, l.at.y + kRise * age / kLife, 0});
    const float ppu = world().camera.pixelsPerUnit;
    if (SpriteRenderer* p = s.plate.get()) {
        p->size = {l.width, kHeight};
        p->color.a = 0.85f * alpha;
    }
    if (TextLabel* t = s.text.get()) {
        t->text = l.text;
        // The plate is sized in cells but the text's rectangle in pixels, hence the camera's
        // scale.
        t->rect = {0, 0, l.width * ppu, kHeight * ppu};
        t->color = l.colour;
        t->color.a = alpha;
    }
    if (!o->activeSelf()) o->SetActive(true);
}

void BoardLabels::Bump(float t) {
    // Toward what stopped him and back, once.
    const float lean = t < kBump ? kBumpReach * std::sin(std::numbers::pi_v<float> * t / kBump) : 0.0f;
    const Vec2 shift = bumpStep_ * lean;
    // Only the last shift is taken off before the new one goes on, so an offset set by other code
    // is kept.
    for (const ComponentRef<SpriteRenderer>& ref : bumped_)
        if (SpriteRenderer* r = ref.get()) r->offset = r->offset - bumpShift_ + shift;
    bumpShift_ = shift;
    if (t >= kBump) {
        bumpAt_ = -1;
        bumped_.clear();
    }
}

void BoardLabels::Update() {
    if (In(world()) != this) return;
    const double now = world().time().time;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (live_[i].born < 0) continue;
        // The subtraction is done in double and only the small age is narrowed, so labels still
        // move smoothly after a long session.
        const auto age = static_cast<float>(now - live_[i].born);
        Place(i, age);
        // Freed only after Place has seen the full age and hidden the object; the slot can then be
        // taken again.
        if (age >= kLife) live_[i].born = -1;
    }
    if (bumpAt_ >= 0) Bump(static_cast<float>(now - bumpAt_));
    // Rests once every label has gone and the bump is over.
    if (bumpAt_ < 0 && std::none_of(live_.begin(), live_.end(), [](const Live& l) { return l.born >= 0; }))
        SetUpdating(false);
}

// Gives the labels' current, risen positions, not the points they started from.
std::vector<BoardLabels::Shown> BoardLabels::shown() const {
    std::vector<Shown> out;
    for (size_t i = 0; i < live_.size(); ++i) {
        const GameObject* o = slots[i].object.get();
        if (live_[i].born >= 0 && o && o->activeSelf()) out.push_back({live_[i].text, o->position().xy()});
    }
    return out;
}

}  // namespace zarvik
