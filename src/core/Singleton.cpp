/*
 * Looks up and claims the one component a world keeps per key, on behalf of the Singleton
 * template.
 */
#include "core/Singleton.h"

#include "platform/Component.h"
#include "platform/World.h"

namespace zarvik {

Component* RegisteredIn(const World& world, const void* key) {
    return world.Registered(key);
}

Component* RegisteredInCurrent(const void* key) {
    return World::hasCurrent() ? World::current().Registered(key) : nullptr;
}

bool RegisterOnce(Component& self, const void* key) {
    World& world = self.world();
    Component* live = world.Registered(key);
    // Registering the same component again is no clash: it stays registered and the answer is
    // true.
    if (live && live != &self) {
        world.Destroy(self.handle());
        return false;
    }
    world.Register(key, self);
    return true;
}

}  // namespace zarvik
