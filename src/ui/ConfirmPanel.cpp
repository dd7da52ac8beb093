/*
 * Shows one yes/no question at a time and runs the stored action on yes. Ask replaces any earlier
 * question and action; Answer hides the view, clears both and ignores calls while nothing is open.
 */
#include "ui/ConfirmPanel.h"

#include "platform/GameObject.h"

namespace zarvik {

void ConfirmPanel::Awake() {
    if (!RegisterSingleton(this)) return;
    ComponentRef<ConfirmPanel> self(this);
    if (Button* b = yesButton.get())
        b->AddListener([self] {
            if (ConfirmPanel* p = self.get()) p->Answer(true);
        });
    if (Button* b = noButton.get())
        b->AddListener([self] {
            if (ConfirmPanel* p = self.get()) p->Answer(false);
        });
    if (GameObject* v = view.get()) v->SetActive(false);
}

void ConfirmPanel::Ask(const std::string& text, std::function<void()> onYes) {
    asked_ = text;
    onYes_ = std::move(onYes);
    if (TextLabel* q = question.get()) q->text = text;
    if (GameObject* v = view.get()) v->SetActive(true);
}

void ConfirmPanel::Answer(bool yes) {
    if (!isOpen()) return;
    if (GameObject* v = view.get()) v->SetActive(false);
    // The action is moved out and the members are cleared before it runs, so an action that calls
    // Ask again keeps its new question.
    auto act = std::move(onYes_);
    onYes_ = nullptr;
    asked_.clear();
    if (yes && act) act();
}

bool ConfirmPanel::isOpen() const {
    const GameObject* v = view.get();
    return v && v->activeInHierarchy();
}

}  // namespace zarvik
