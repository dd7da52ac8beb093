#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

// A few letters typed with the finger (the player's name, a code from another device): what it is
// for, the text so far, a keyboard of big keys (A to Z, 0 to 9, '-', '.', a space), DEL, OK and
// CANCEL, and a line for what OK found wrong. It works the same with a mouse, a finger or a
// headless script (its keys are buttons like any other), and in a browser too. While it is open
// its backdrop takes every tap its own buttons miss.
class TextEntryPanel : public Component, public Singleton<TextEntryPanel> {
public:
    static constexpr const char* kKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. ";
    static constexpr const char* kKeyPrefix = "TextKey_";  // the keys' objects: TextKey_A ... TextKey_32 (space)

    ObjectRef view;
    ComponentRef<TextLabel> title, typed, note, hint;  // hint: a line of help under the title
    std::vector<ComponentRef<Button>> keys;            // one per character of kKeys
    ComponentRef<Button> deleteButton, okButton, cancelButton;

    // OK answers why the text cannot be taken (it is shown, and the panel stays), or nothing (the
    // panel closes).
    using Take = std::function<std::optional<std::string>(const std::string& text)>;

    void Awake() override;

    void Open(const std::string& what, const std::string& start, size_t maxLength, Take take,
              const std::string& help = "");
    void Hint(const std::string& help);
    void Close();
    bool isOpen() const;
    void Type(char c);
    void Delete();
    void Ok();
    const std::string& text() const { return text_; }
    // The name of the key object for `c`.
    static std::string KeyName(char c);

private:
    void Show();
    std::string text_;
    size_t max_ = 16;
    Take take_;
};

}  // namespace zarvik
