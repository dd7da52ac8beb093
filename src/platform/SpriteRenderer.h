#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/UiRect.h"
#include "platform/Vec.h"

namespace zarvik {

// A picture display: which picture, its tint, its named draw layer and order. World pictures
// are drawn centred on the object (size in world units, mirrored by a negative x scale);
// screen pictures fill `rect` on the logical screen.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(std::string sprite, std::string sortingLayer, int order)
        : sprite(std::move(sprite)), sortingLayer(std::move(sortingLayer)), sortingOrder(order) {}

    std::string sprite;  // "" draws nothing
    Color color{1, 1, 1, 1};
    std::string sortingLayer = "Board";
    int sortingOrder = 0;
    Vec2 size{1, 1};
    Vec2 offset{};
    bool screenSpace = false;
    UiRect rect{};
};

}  // namespace zarvik
