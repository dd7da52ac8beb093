#pragma once

namespace zarvik {

class World;

// Turns the first touch of the frame into button clicks: a touch that begins on a shown,
// interactive button and ends on it clicks it. Runs before the frame's component steps.
class UiEvents {
public:
    static void Process(World& world);
};

}  // namespace zarvik
