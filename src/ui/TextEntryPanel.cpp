/*
 * Edits a short text through on-screen keys and hands it to a callback that may refuse it. Awake
 * ties the buttons to their handlers and hides the panel; Open sets the text, limit and callback
 * and shows it. Type and Delete change the text and redraw through Show, while Ok either closes
 * the panel or leaves it open with the refusal as a note.
 */
#include "ui/TextEntryPanel.h"

#include <cstring>

#include "platform/GameObject.h"

namespace zarvik {

// Capitals and digits go into the name as they are, anything else as its character code: 'A' gives
// TextKey_A, '-' gives TextKey_45.
std::string TextEntryPanel::KeyName(char c) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return std::string(kKeyPrefix) + (plain ? std::string(1, c) : std::to_string(static_cast<int>(c)));
}

void TextEntryPanel::Awake() {
    if (!RegisterSingleton(this)) return;
    ComponentRef<TextEntryPanel> self(this);
    auto on = [self](const ComponentRef<Button>& b, std::function<void(TextEntryPanel&)> act) {
        if (Button* x = b.get())
            x->AddListener([self, act] {
                if (TextEntryPanel* p = self.get()) act(*p);
            });
    };
    const size_t n = std::strlen(kKeys);
    // Button i types character i of kKeys, so keys must be filled in that same order; surplus
    // buttons get no listener.
    for (size_t i = 0; i < keys.size() && i < n; ++i) on(keys[i], [c = kKeys[i]](TextEntryPanel& p) { p.Type(c); });
    on(deleteButton, [](TextEntryPanel& p) { p.Delete(); });
    on(okButton, [](TextEntryPanel& p) { p.Ok(); });
    on(cancelButton, [](TextEntryPanel& p) { p.Close(); });
    Close();
}

void TextEntryPanel::Hint(const std::string& help) {
    if (TextLabel* l = hint.get()) l->text = help;
}

void TextEntryPanel::Open(const std::string& what, const std::string& start, size_t maxLength, Take take,
                          const std::string& help) {
    Hint(help);
    text_.clear();
    max_ = maxLength;
    for (char c : start) {
        const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        // Characters without a key are dropped rather than counted: "a#bc" with a limit of 2
        // becomes "AB".
        if (std::strchr(kKeys, up) && text_.size() < max_) text_ += up;
    }
    take_ = std::move(take);
    if (TextLabel* l = title.get()) l->text = what;
    if (TextLabel* l = note.get()) l->text = "";
    Show();
    if (GameObject* v = view.get()) v->SetActive(true);
}

void TextEntryPanel::Close() {
    // With the callback gone, Ok does nothing until the next Open.
    take_ = nullptr;
    if (GameObject* v = view.get()) v->SetActive(false);
}

bool TextEntryPanel::isOpen() const {
    const GameObject* v = view.get();
    return v && v->activeInHierarchy();
}

void TextEntryPanel::Type(char c) {
    // strchr also finds the terminating zero of kKeys, hence the separate test for '\0'.
    if (text_.size() >= max_ || !std::strchr(kKeys, c) || c == '\0') return;
    text_ += c;
    Show();
}

void TextEntryPanel::Delete() {
    if (!text_.empty()) text_.pop_back();
    Show();
}

void TextEntryPanel::Ok() {
    if (!take_) return;
    auto refusal = take_(text_);
    if (!refusal) {
        Close();
        return;
    }
    // The refusal stays up until the next key press, when Show clears the note.
    if (TextLabel* l = note.get()) l->text = *refusal;
}

void TextEntryPanel::Show() {
    // A bar where the next letter goes.
    if (TextLabel* l = typed.get()) l->text = text_ + (text_.size() < max_ ? "_" : "");
    if (TextLabel* l = note.get()) l->text = "";
}

}  // namespace zarvik
