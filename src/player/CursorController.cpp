/*
 * Picks an aim marker's sprite from the shared prisoner action at the moment the marker is
 * enabled. Awake keeps the renderer, and OnEnable leaves the marker alone if there is none. An
 * action that changes while the marker stays shown has no effect until it is enabled again.
 */
#include "player/CursorController.h"

#include "core/GameState.h"

namespace zarvik {

void CursorController::Awake() { renderer_.Set(gameObject().GetComponent<SpriteRenderer>()); }

std::string CursorController::CursorSprite() const {
    switch (State().prisoner.ACTION) {
        case CardSubject::knife: return knifeCursor;
        case CardSubject::baton: return batonCursor;
        case CardSubject::gun:
        case CardSubject::shotgun:
        case CardSubject::rifle: return gunsCursor;
        case CardSubject::mine: return mineCursor;
        case CardSubject::bomb: return bombCursor;
        case CardSubject::cam: return camCursor;
        case CardSubject::heart: return heartCursor;
        case CardSubject::potion: return potionCursor;
        case CardSubject::shield: return shieldCursor;
        case CardSubject::syringe: return syringeCursor;
        case CardSubject::shovel: return shovelCursor;
        case CardSubject::walk: return walkCursor;
        case CardSubject::shoes:
        case CardSubject::nothing: return "";
    }
    return "";
}

void CursorController::OnEnable() {
    SpriteRenderer* r = renderer_.get();
    if (!r) return;
    std::string sprite = CursorSprite();
    // An empty name keeps the earlier picture, while the colour goes back to opaque white either
    // way.
    if (!sprite.empty()) r->sprite = sprite;
    r->color = Color{1, 1, 1, 1};
}

}  // namespace zarvik
