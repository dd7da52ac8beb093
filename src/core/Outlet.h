#pragma once
#include "platform/ComponentRef.h"
#include "platform/ObjectHandle.h"

namespace zarvik {

// A way through an interface I to the component of a higher layer that fills it: the rules call
// the presentation's sounds, medals and stats bar through one, the board and the characters the
// game controller through another. The component fills it as it wakes; the outlet answers it
// while its object lives in the world asked (or the current world), and none otherwise (a world
// without one, such as the threat preview's scratch world, simply has none).
template <class I>
class Outlet {
public:
    void Fill(const Component& owner, I& implementation) {
        owner_ = HandleOf(owner);
        impl_ = &implementation;
    }
    I* get() const { return owner_ && ResolveInCurrent(owner_) ? impl_ : nullptr; }
    // As filled in `world` (the world whose state holds the outlet).
    I* get(const World& world) const { return owner_ && ResolveIn(world, owner_) ? impl_ : nullptr; }

private:
    ObjectHandle owner_{};
    I* impl_ = nullptr;
};

}  // namespace zarvik
