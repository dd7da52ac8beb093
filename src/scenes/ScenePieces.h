#pragma once
#include <string>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/UiRect.h"
#include "platform/Vec.h"
#include "platform/World.h"

namespace zarvik {

// The small pieces the scene's parts are built from.

// A bare child object of `parent`.
GameObject& Child(World& w, GameObject& parent, const std::string& name, Vec3 at = {});
// An interface picture on `o`, in screen pixels, on the "UI" layer at `order`.
SpriteRenderer& ScreenPicture(GameObject& o, const char* sprite, UiRect rect, int order);
// A text on a child of `parent`, drawn at `order` among the interface's pictures.
TextLabel& Label(World& w, GameObject& parent, const std::string& name, const std::string& text, UiRect rect,
                 float size, int order);
// A button on a child of `parent`; `order` places it among the interface's pictures: over the
// panel it lies on.
Button& MakeButton(World& w, GameObject& parent, const std::string& name, const std::string& label, UiRect rect,
                   int order = 0);
// A panel's backdrop: a picture over `rect` that takes every tap the panel's own buttons miss, so
// none reaches a button made before it (made after them, it lies over them all).
Button& Backdrop(World& w, GameObject& parent, const std::string& name, const char* sprite, UiRect rect, int order = 0);

}  // namespace zarvik
