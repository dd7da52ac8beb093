#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

// A question asked once before something that cannot be undone (a new game over a saved run,
// leaving the tutorial): the question over everything, YES and NO. YES does the thing, NO (or
// Esc) leaves everything as it was. While it is open its backdrop takes every other tap.
class ConfirmPanel : public Component, public Singleton<ConfirmPanel> {
public:
    ObjectRef view;  // shown while a question waits
    ComponentRef<TextLabel> question;
    ComponentRef<Button> yesButton, noButton;

    void Awake() override;

    void Ask(const std::string& text, std::function<void()> onYes);
    void Answer(bool yes);
    bool isOpen() const;
    const std::string& asked() const { return asked_; }

private:
    std::function<void()> onYes_;
    std::string asked_;
};

}  // namespace zarvik
