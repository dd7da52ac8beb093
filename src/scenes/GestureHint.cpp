#include "scenes/GestureHint.h"

#include <algorithm>
#include <cmath>

#include "core/BoardConstants.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "platform/GameObject.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiEvents.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "scenes/GameQueries.h"

namespace zarvik {

namespace {
// Whether the player has shown he knows the gesture.
const PrefKeys::Owner kPrefKeys{{GestureHint::kLearnedKey, 0, 0, 1}};
}  // namespace

void GestureHint::Awake() {
    if (!RegisterSingleton(this)) return;
    learned_ = Prefs(world()).GetInt(kLearnedKey, 0) == 1;
    if (GameObject* f = finger.get()) f->SetActive(false);
}

std::optional<Cell> GestureHint::WalkableNeighbour(Cell from) const {
    const LayerMask blockers{Layers::Wall, Layers::Enemy, Layers::Allied, Layers::Bomb};
    for (Cell step : {Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}, Cell{0, -1}}) {
        const Cell c = from + step;
        if (!OnBoard(c)) continue;
        if (!CellQuery(world(), c, blockers)) return c;
    }
    return std::nullopt;
}

void GestureHint::WatchTouch() {
    const Input& in = world().input;
    const double now = world().time().time;
    if (in.touchCount == 0) return;
    const Touch& t = in.GetTouch(0);
    switch (t.phase) {
        case TouchPhase::Began: {
            pressing_ = true;
            pressAt_ = t.position;
            pressTime_ = now;
            travel_ = 0;
            const Vec3 w = world().camera.ScreenToWorldPoint(t.position);
            const Cell c = CellOf(w);
            // A press a button takes (the tutorial's question lies over the board) is an answer
            // to it, not a press on the board.
            pressOnBoard_ = OnBoard(c) && GameQueries::PlayerMayAim() && !UiEvents::ButtonAt(world(), t.position);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            travel_ = std::max(travel_, std::sqrt((t.position - pressAt_).SqrLength()));
            break;
        case TouchPhase::Ended:
            travel_ = std::max(travel_, std::sqrt((t.position - pressAt_).SqrLength()));
            // A tap (or a short press) on the board that never slid: it did nothing, so show how.
            if (pressing_ && pressOnBoard_ && travel_ <= kSlop && now - pressTime_ < kLongPress &&
                State(world()).prisoner.ACTION != CardSubject::shoes)
                shortUntil_ = now + kShortHint;
            pressing_ = false;
            break;
        case TouchPhase::Cancelled:
            pressing_ = false;
            break;
    }
}

void GestureHint::Update() {
    if (In(world()) != this) return;
    WatchTouch();
    // Learned at his first walk (or on another launch, as the preferences keep it).
    if (!learned_ && Prefs(world()).changes() != learnedReadAt_) {
        learned_ = Prefs(world()).GetInt(kLearnedKey, 0) == 1;
        learnedReadAt_ = Prefs(world()).changes();
    }
    if (!learned_ && State(world()).prisoner.STARTACTION && State(world()).prisoner.ACTION == CardSubject::walk) {
        learned_ = true;
        Prefs(world()).SetInt(kLearnedKey, 1);
    }
    const double now = world().time().time;
    const bool shortHint = now < shortUntil_;
    // The cheap questions first: it shows only in a game, and once the gesture is learned only
    // after a tap.
    const GameFlow* gm = Flow(world());
    const bool wanted = gm && gm->GAMESTART && !pressing_ && (shortHint || !learned_) &&
                        State(world()).prisoner.ACTION == CardSubject::walk;
    GameObject* prisoner = wanted ? world().FindWithTag(Tags::Player) : nullptr;
    const bool show = prisoner && GameQueries::PlayerMayAim();
    std::optional<Cell> to = show ? WalkableNeighbour(CellOf(prisoner->position())) : std::nullopt;
    if (!to) {
        if (shown_)
            if (GameObject* f = finger.get()) f->SetActive(false);
        shown_ = false;
        return;
    }
    if (!shown_) started_ = now;
    shown_ = true;
    const float t = static_cast<float>(std::fmod(now - started_, static_cast<double>(kCycle)));
    Place(CellOf(prisoner->position()), *to, t);
}

// Press (a little smaller), slide to the next cell, let go (fading), then a pause.
void GestureHint::Place(Cell from, Cell to, float t) {
    GameObject* f = finger.get();
    if (!f) return;
    // The finger rests until 0.25 s and arrives at 0.95 s; at t = 0.6, slide is 0.5, halfway.
    const float slide = std::clamp((t - 0.25f) / 0.7f, 0.0f, 1.0f);
    // Eases in and out: a slide of 0.25 gives about 0.16, while 0, 0.5 and 1 stay as they are.
    const float ease = slide * slide * (3.0f - 2.0f * slide);
    const Vec2 a = from.ToWorld2(), b = to.ToWorld2();
    const Vec2 at = a + (b - a) * ease;
    // The fingertip, at the top of the picture, on the point it presses.
    f->SetPosition({at.x + 0.15f, at.y - 0.35f, 0.0f});
    // 0.95 is the end of the slide (0.25 + 0.7), so these times must change together. Opacity then
    // falls to 0.5 at 1.075 s and to 0 at 1.2 s, and the finger stays off until the cycle ends at
    // 1.6 s.
    const bool pressed = t < 0.95f;
    f->transform.localScale = pressed ? Vec3{0.85f, 0.85f, 1} : Vec3{1, 1, 1};
    if (auto* sr = f->GetComponent<SpriteRenderer>())
        sr->color.a = t < 0.95f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.95f) / 0.25f);
    f->SetActive(t < 1.2f);
}

}  // namespace zarvik
