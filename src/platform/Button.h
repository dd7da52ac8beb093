#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/UiRect.h"

namespace zarvik {

// A button of the interface with click handlers and an interactive switch. A click is a touch
// that begins and ends inside `rect` while the button is shown and interactive.
class Button : public Component {
public:
    Button() { isButton_ = true; }
    Button(std::string label, UiRect rect) : label(std::move(label)), rect(rect) { isButton_ = true; }

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick.clear(); }
    void Click();  // runs the handlers, as a tap on the button does
    // Shown and interactive: a tap on it would reach it (were nothing over it).
    bool Tappable() const;

    bool interactable = true;
    std::string label;
    std::string sprite;  // picture behind the label, "" for a plain panel
    UiRect rect{};
    // Its place among the interface's pictures when drawn (the "UI" layer): a button on a panel
    // is drawn over the panel's picture. Taps go to the newest button under the finger either way.
    int sortingOrder = 0;
    std::vector<std::function<void()>> onClick;
    bool pressed = false;  // a touch began on it and has not ended
    bool focused = false;  // picked with the keyboard's Tab: Enter presses it
    // A panel's backdrop: it takes the touches over it from the buttons under it, and is never
    // pressed or clicked itself.
    bool swallowsOnly = false;
};

}  // namespace zarvik
