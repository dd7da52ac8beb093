#include "platform/Button.h"

#include "platform/GameObject.h"

namespace zarvik {

void Button::Click() {
    // Copy: a handler may rebind the button.
    auto handlers = onClick;
    for (auto& h : handlers) h();
}

bool Button::Tappable() const {
    return gameObject().activeInHierarchy() && interactable;
}

}  // namespace zarvik
