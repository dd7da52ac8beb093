#pragma once

namespace zarvik {

class World;
class Button;
struct Vec2;

// Turns the first touch of the frame into button clicks: a touch that begins on a shown,
// interactive button and ends on it clicks it. Runs before the frame's component steps.
class UiEvents {
public:
    static void Process(World& world);
    // The button a touch beginning at this screen point takes: the top shown, interactive one
    // under it (a panel's backdrop too, which takes it from every button below); none when no
    // button is there.
    static Button* ButtonAt(const World& world, Vec2 point);
};

}  // namespace zarvik
