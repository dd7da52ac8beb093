#include "scenes/KeyTouches.h"

#include <algorithm>
#include <utility>

#include "core/GameState.h"
#include "core/Tags.h"
#include "platform/Button.h"
#include "platform/KeyNames.h"
#include "player/PlayerController.h"
#include "scenes/GameQueries.h"

namespace zarvik {

namespace {

constexpr int kJumpReach = 2;  // the jump's landing cells lie at most this far on each axis
constexpr float kRowSlop = 4.0f;  // logical pixels: buttons this close in height are one row for Tab
constexpr float kTipsScroll = 2.2f;  // world units a key slides the tips board: four of its lines

// Panels' close buttons by their script names, the topmost first: Esc shuts the one that is open.
const char* const kCloseButtons[] = {"no",         "close-records", "close-settings", "close-history",
                                     "close-tips", "close-intro"};

Cell StepOf(const std::string& key) {
    if (key == "up" || key == "w") return {0, 1};
    if (key == "down" || key == "s") return {0, -1};
    if (key == "left" || key == "a") return {-1, 0};
    if (key == "right" || key == "d") return {1, 0};
    return {};
}

bool Shown(const Button* b) {
    return GameQueries::Tappable(b) && b->enabled;
}

}  // namespace

std::optional<Vec2> KeyTouches::PrisonerPoint() const {
    GameObject* p = world_.FindWithTag(Tags::Player);
    if (!p) return std::nullopt;
    return CellOf(p->position()).ToWorld2();
}

void KeyTouches::Queue(TouchPhase phase, Vec2 w) {
    queue_.push_back(Touch{phase, world_.camera.WorldToScreenPoint({w.x, w.y, 0})});
}

bool KeyTouches::Press(const std::string& key) {
    if (!IsKeyName(key)) return false;
    if (Cell step = StepOf(key); step != Cell{}) {
        if (TipsShown()) {
            if (step.y != 0) ScrollTips(step.y);
        } else {
            Aim(step);
        }
    } else if (key == "enter" || key == "space") {
        if (held_) {
            Lift(TouchPhase::Ended);
        } else if (State().prisoner.ACTION == CardSubject::shoes && offset_ != Cell{} && GameQueries::PlayerMayAim()) {
            // The jump lands where a finger touches.
            const Vec2 at = start_ + Vec2{static_cast<float>(offset_.x), static_cast<float>(offset_.y)};
            Queue(TouchPhase::Began, at);
            Queue(TouchPhase::Ended, at);
            offset_ = {};
        } else if (Button* b = focused(); Shown(b)) {
            TapButton(b);
        }
    } else if (key == "esc") {
        Escape();
    } else if (key == "tab" || key == "shift-tab") {
        MoveFocus(key == "tab" ? 1 : -1);
    } else {
        const int n = key[0] - '0';
        TapSlot(n == 5 ? 5 : n - 1);
    }
    return true;
}

void KeyTouches::Aim(Cell step) {
    if (!GameQueries::PlayerMayAim()) return;
    std::optional<Vec2> from = PrisonerPoint();
    if (!from) return;
    if (State().prisoner.ACTION == CardSubject::shoes) {
        // No slide for the jump: the keys move the landing cell a tap will pick.
        if (!(start_ == *from)) offset_ = {};
        start_ = *from;
        offset_ = {std::clamp(offset_.x + step.x, -kJumpReach, kJumpReach),
                   std::clamp(offset_.y + step.y, -kJumpReach, kJumpReach)};
        return;
    }
    if (held_ && (step.x != 0) != (axis_.x != 0)) {
        // Across the aim is a new gesture: the old one is dropped first.
        Lift(TouchPhase::Cancelled);
    }
    if (!held_) {
        start_ = *from;
        offset_ = {};
        axis_ = step;
        Queue(TouchPhase::Began, start_);
    } else if (queue_.empty()) {
        // Past the reach the aim stops at its last cell: the next press counts from there.
        const Cell aimed = State().prisoner.actionPosition - State().prisoner.playerStartPos;
        if (aimed.x * axis_.y == 0 && aimed.y * axis_.x == 0) offset_ = aimed;
    }
    offset_ = offset_ + step;
    held_ = start_ + Vec2{static_cast<float>(offset_.x), static_cast<float>(offset_.y)};
    Queue(TouchPhase::Moved, *held_);
}

bool KeyTouches::TipsShown() const {
    return Shown(GameQueries::FindButton(world_, "close-tips"));
}

void KeyTouches::ScrollTips(int step) {
    // A finger's slide on the board from the screen's middle, against the key: up the screen to
    // read further down.
    Lift(TouchPhase::Cancelled);
    const Camera& cam = world_.camera;
    const Vec2 at = cam.ScreenToWorldPoint({cam.screenWidth * 0.5f, cam.screenHeight * 0.5f}).xy();
    const Vec2 to = at + Vec2{0, -kTipsScroll * static_cast<float>(step)};
    Queue(TouchPhase::Began, at);
    Queue(TouchPhase::Moved, to);
    Queue(TouchPhase::Ended, to);
}

void KeyTouches::Lift(TouchPhase phase) {
    if (!held_) return;
    Queue(phase, *held_);
    held_.reset();
    offset_ = {};
}

void KeyTouches::TapScreen(Vec2 screen) {
    Lift(TouchPhase::Cancelled);
    queue_.push_back(Touch{TouchPhase::Began, screen});
    queue_.push_back(Touch{TouchPhase::Ended, screen});
}

void KeyTouches::TapButton(const Button* b) {
    if (Shown(b)) TapScreen({b->rect.cx(), b->rect.cy()});
}

void KeyTouches::TapSlot(int slot) {
    if (std::optional<Vec2> p = GameQueries::SlotPoint(slot))
        TapScreen(world_.camera.WorldToScreenPoint({p->x, p->y, 0}));
}

void KeyTouches::Escape() {
    if (held_) {
        Lift(TouchPhase::Cancelled);
        return;
    }
    for (const char* name : kCloseButtons) {
        Button* b = GameQueries::FindButton(world_, name);
        if (Shown(b)) {
            TapButton(b);
            return;
        }
    }
    // Esc pauses, and Esc again goes on with the game.
    if (GameQueries::Screen(world_) == "paused") {
        TapButton(GameQueries::FindButton(world_, "start"));
        return;
    }
    Button* pause = GameQueries::FindButton(world_, "pause");
    // The tutorial has no pause: Esc offers to leave it, as its SKIP does.
    if (!Shown(pause)) {
        TapButton(GameQueries::FindButton(world_, "skip-tutorial"));
        return;
    }
    TapButton(pause);
}

Button* KeyTouches::focused() const {
    GameObject* o = world_.Get(focus_);
    return o ? o->GetComponent<Button>() : nullptr;
}

void KeyTouches::SetFocus(Button* b) {
    if (Button* old = focused()) old->focused = false;
    focus_ = b ? b->gameObject().handle() : ObjectHandle{};
    if (b) b->focused = true;
}

void KeyTouches::MoveFocus(int by) {
    // The buttons a tap would reach: over an open panel's backdrop, only the panel's own.
    std::vector<Button*> all;
    const Button* backdrop = nullptr;
    for (ObjectHandle h : world_.buttonObjects()) {
        GameObject* o = world_.Get(h);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!Shown(b)) continue;
        if (b->swallowsOnly) {
            backdrop = b;
            all.clear();
            continue;
        }
        if (backdrop && !(backdrop->rect.Contains(b->rect.cx(), b->rect.cy()))) continue;
        all.push_back(b);
    }
    if (all.empty()) {
        SetFocus(nullptr);
        return;
    }
    // In reading order: rows top to bottom, each left to right. A row holds the buttons within
    // kRowSlop of its first (topmost) one; rows are found first, so the order is one order, whatever
    // order the buttons were made in.
    std::stable_sort(all.begin(), all.end(), [](const Button* a, const Button* b) { return a->rect.y < b->rect.y; });
    std::vector<std::pair<size_t, Button*>> rows;  // (row, button)
    size_t row = 0;
    float rowTop = all.front()->rect.y;
    for (Button* b : all) {
        if (b->rect.y - rowTop > kRowSlop) {
            ++row;
            rowTop = b->rect.y;
        }
        rows.push_back({row, b});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->rect.x < b.second->rect.x;
    });
    for (size_t i = 0; i < rows.size(); ++i) all[i] = rows[i].second;
    auto at = std::find(all.begin(), all.end(), focused());
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    std::ptrdiff_t i = at == all.end() ? (by > 0 ? 0 : n - 1) : ((at - all.begin()) + by + n) % n;
    SetFocus(all[static_cast<size_t>(i)]);
}

void KeyTouches::Fill(Input& input) {
    if (input.touchCount > 0) return;  // a real finger goes first; the keys' touches wait
    if (!queue_.empty()) {
        input.touchCount = 1;
        input.touches[0] = queue_.front();
        queue_.pop_front();
        return;
    }
    if (held_) {
        input.touchCount = 1;
        input.touches[0] = Touch{TouchPhase::Stationary, world_.camera.WorldToScreenPoint({held_->x, held_->y, 0})};
    }
}

}  // namespace zarvik
