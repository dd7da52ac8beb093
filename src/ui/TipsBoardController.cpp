/*
 * Scrolls a panel with the first touch. When a touch begins, CheckInput stores the finger's world
 * point and the panel's local position; on each move it works out the height from those two stored
 * values, not from the last frame, so errors don't add up. PlacePanel then writes the position.
 */
#include "ui/TipsBoardController.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

namespace {
// Parenting only groups objects here, so "local" is measured from the parent's position.
Vec3 ParentPosition(const GameObject& o) {
    const GameObject* p = o.parent();
    return p ? p->position() : Vec3{};
}
}  // namespace

void TipsBoardController::Update() {
    CheckInput();
}

void TipsBoardController::CheckInput() {
    World& w = world();
    if (w.input.touchCount < 1) return;
    GameObject* panel = tipsTransform.get();
    if (!panel) return;
    const Touch& t = w.input.GetTouch(0);
    if (t.phase == TouchPhase::Began) {
        startPos = w.camera.ScreenToWorldPoint(t.position).xy();
        tipsStartPos = (panel->position() - ParentPosition(*panel)).xy();
    } else if (t.phase == TouchPhase::Moved) {
        Vec2 p = w.camera.ScreenToWorldPoint(t.position).xy();
        deltaPos = startPos - p;
        // A panel at height 2 with the finger down at y 5 and now at 6.5 gives 2 - (5 - 6.5) =
        // 3.5, which is then clamped. yMin must not exceed yMax.
        PlacePanel(std::clamp(tipsStartPos.y - (startPos.y - p.y), yMin, yMax));
    }
}

float TipsBoardController::PanelHeight() const {
    GameObject* panel = tipsTransform.get();
    return panel ? panel->position().y - ParentPosition(*panel).y : 0.0f;
}

void TipsBoardController::PlacePanel(float h) {
    GameObject* panel = tipsTransform.get();
    if (!panel) return;
    Vec3 target = ParentPosition(*panel) + Vec3{0, h, 0};
    // Taken before the panel moves; afterwards the difference would be zero and the children would
    // stay behind.
    Vec3 shift = target - panel->position();
    panel->SetPosition(target);
    for (ObjectHandle child : panel->transform.children)
        if (GameObject* c = world().Get(child)) c->SetPosition(c->position() + shift);
}

}  // namespace zarvik
