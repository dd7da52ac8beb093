#pragma once
#include "platform/ComponentRef.h"
#include "platform/World.h"

namespace zarvik {

// The managers that exist once are reached through their static instance. On creation an
// instance registers itself when no live instance is registered (a destroyed one counts as
// none); otherwise it destroys its own object.
template <class T>
class Singleton {
public:
    static T* instance() { return instance_.get(); }

protected:
    // Call from Awake; false when this copy is a second one and destroys itself.
    bool RegisterSingleton(T* self) {
        T* live = instance_.get();
        if (live && live != self) {
            self->world().Destroy(self->handle());
            return false;
        }
        instance_.Set(self);
        return true;
    }

private:
    static inline ComponentRef<T> instance_;
};

}  // namespace zarvik
