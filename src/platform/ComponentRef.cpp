/*
 * The lookups behind weak references: a handle is asked of a world at each use.
 */
#include "platform/ComponentRef.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

GameObject* ResolveIn(const World& world, ObjectHandle h) {
    return world.Get(h);
}

GameObject* ResolveInCurrent(ObjectHandle h) {
    // Checked first, so a reference read while no world is current gives none.
    return World::hasCurrent() ? World::current().Get(h) : nullptr;
}

ObjectHandle HandleOf(const GameObject* o) {
    return o ? o->handle() : ObjectHandle{};
}

ObjectHandle HandleOf(const Component& c) {
    return c.handle();
}

}  // namespace zarvik
