#pragma once
#include <string>

#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

// Tells the player what the game could not do for him ("Progress cannot be saved ...", "Your
// saved run could not be read: a new game starts"): the notices the services were given, one at
// a time, on a plate between the board and the hand, for `seconds` of game time each. It takes
// no touch: play goes on under it. The dump shows the notice on the plate as "notice".
class NoticeBoard : public Component, public Singleton<NoticeBoard> {
public:
    ObjectRef plate;                   // shown while a notice is
    ComponentRef<TextLabel> label;     // on the plate
    float seconds = 6.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The notice on the plate now; empty when none is.
    const std::string& shown() const { return shown_; }
    // `text` broken into lines of at most `width` characters at its spaces (a longer word keeps its own line).
    static std::string Wrap(const std::string& text, size_t width);

private:
    void Show(bool on);
    void TakeNext();  // the next notice given, once the one shown has had its time
    std::string shown_;
    double until_ = 0;
};

}  // namespace zarvik
