/*
 * Gives an aim marker the picture of the current action and an opaque white tint each time it is
 * enabled, through the sprite renderer that Awake has looked up.
 */
#include "player/CursorController.h"

#include "core/CardTable.h"
#include "core/GameState.h"
#include "platform/GameObject.h"

namespace zarvik {

void CursorController::Awake() { renderer_.Set(gameObject().GetComponent<SpriteRenderer>()); }

std::string CursorController::CursorSprite() const {
    const CardKind* row = FindCard(State(world()).prisoner.ACTION);
    return row ? row->cursor : "";
}

void CursorController::OnEnable() {
    SpriteRenderer* r = renderer_.get();
    if (!r) return;
    std::string sprite = CursorSprite();
    if (!sprite.empty()) r->sprite = sprite;
    r->color = Color{1, 1, 1, 1};
}

}  // namespace zarvik
