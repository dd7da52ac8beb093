#pragma once
#include "platform/World.h"

namespace zarvik {

// The managers that exist once per world are reached through their instance in the current
// world. On creation an instance registers itself in its world when no live instance is
// registered there (a destroyed one counts as none); otherwise it destroys its own object.
template <class T>
class Singleton {
public:
    static T* instance() {
        if (!World::hasCurrent()) return nullptr;
        return In(World::current());
    }
    // The instance of `world`, current or not.
    static T* In(const World& world) { return static_cast<T*>(world.Registered(&kKey)); }

protected:
    // Call from Awake; false when this copy is a second one and destroys itself.
    bool RegisterSingleton(T* self) {
        T* live = static_cast<T*>(self->world().Registered(&kKey));
        if (live && live != self) {
            self->world().Destroy(self->handle());
            return false;
        }
        self->world().Register(&kKey, *self);
        return true;
    }

private:
    static constexpr char kKey = 0;  // one address per managing kind
};

}  // namespace zarvik
