#include "platform/UiEvents.h"

#include "platform/Button.h"
#include "platform/World.h"

namespace zarvik {

namespace {
// The shown buttons in creation order: the one drawn last (created last) is on top.
std::vector<Button*> ShownButtons(const World& world) {
    std::vector<Button*> buttons;
    for (ObjectHandle h : world.buttonObjects()) {
        GameObject* o = world.Get(h);
        if (!o || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled) buttons.push_back(b);
    }
    return buttons;
}
}  // namespace

Button* UiEvents::ButtonAt(const World& world, Vec2 p) {
    std::vector<Button*> buttons = ShownButtons(world);
    // As a touch beginning there: the top interactive button under it takes it.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->interactable && (*it)->rect.Contains(p.x, p.y)) return *it;
    return nullptr;
}

void UiEvents::Process(World& world) {
    if (world.input.touchCount < 1) return;
    const Touch& t = world.input.GetTouch(0);
    std::vector<Button*> buttons = ShownButtons(world);
    // The button drawn last (created last) is on top.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        Button* b = *it;
        bool inside = b->rect.Contains(t.position.x, t.position.y);
        if (t.phase == TouchPhase::Began) {
            const bool takes = inside && b->interactable;
            b->pressed = takes && !b->swallowsOnly;
            if (takes) {
                // Only the top button under the finger is pressed (a backdrop: none).
                for (auto jt = std::next(it); jt != buttons.rend(); ++jt) (*jt)->pressed = false;
                return;
            }
        } else if (t.phase == TouchPhase::Ended) {
            if (b->pressed && inside && b->interactable) {
                b->pressed = false;
                b->Click();
                return;
            }
            b->pressed = false;
        } else if (t.phase == TouchPhase::Cancelled) {
            b->pressed = false;
        }
    }
}

}  // namespace zarvik
