#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

// One aim marker: each time it is shown it takes the picture of the action being aimed.
class CursorController : public Component {
public:
    std::string walkCursor, gunsCursor, bombCursor, syringeCursor, potionCursor, camCursor, heartCursor,
        shovelCursor, knifeCursor, batonCursor, mineCursor, shieldCursor;

    void Awake() override;
    void OnEnable() override;

    // The picture for the current action; "" keeps the one it has (jump and no action).
    std::string CursorSprite() const;

private:
    ComponentRef<SpriteRenderer> renderer_;
};

}  // namespace zarvik
