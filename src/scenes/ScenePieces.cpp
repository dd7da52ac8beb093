/*
 * Makes interface pieces by adding one component to an object and handing back a reference, so the
 * caller can set further fields such as colour. Label and MakeButton create a new child to carry
 * it, and Backdrop builds on MakeButton.
 */
#include "scenes/ScenePieces.h"

namespace zarvik {

GameObject& Child(World& w, GameObject& parent, const std::string& name, Vec3 at) {
    return w.CreateObject(name, at, parent.handle());
}

// The picture goes on `o` itself; pass a fresh Child when it needs an object of its own.
SpriteRenderer& ScreenPicture(GameObject& o, const char* sprite, UiRect rect, int order) {
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>(sprite, "UI", order);
    s.screenSpace = true;
    s.rect = rect;
    return s;
}

TextLabel& Label(World& w, GameObject& parent, const std::string& name, const std::string& text, UiRect rect,
                 float size, int order) {
    TextLabel& l = Child(w, parent, name).AddComponent<TextLabel>(text, rect, size);
    l.sortingOrder = order;
    return l;
}

Button& MakeButton(World& w, GameObject& parent, const std::string& name, const std::string& label, UiRect rect,
                   int order) {
    Button& b = Child(w, parent, name).AddComponent<Button>(label, rect);
    b.sortingOrder = order;
    return b;
}

Button& Backdrop(World& w, GameObject& parent, const std::string& name, const char* sprite, UiRect rect, int order) {
    Button& b = MakeButton(w, parent, name, "", rect, order);
    b.sprite = sprite;
    b.swallowsOnly = true;
    return b;
}

}  // namespace zarvik
