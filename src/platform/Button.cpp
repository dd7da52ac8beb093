#include "platform/Button.h"

namespace zarvik {

void Button::Click() {
    // Copy: a handler may rebind the button.
    auto handlers = onClick;
    for (auto& h : handlers) h();
}

}  // namespace zarvik
