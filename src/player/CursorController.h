#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

// One aim marker: each time it is shown it takes the picture of the action being aimed (its
// cursor in the card table).
class CursorController : public Component {
public:
    void Awake() override;
    void OnEnable() override;

    // The picture for the current action; "" keeps the one it has (jump and no action).
    std::string CursorSprite() const;

private:
    ComponentRef<SpriteRenderer> renderer_;
};

}  // namespace zarvik
