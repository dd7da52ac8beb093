#pragma once

namespace zarvik {

class Component;
class World;

// The live component registered in `world` (or in the current world) under `key`, or none; and
// the registration of `self` under `key` in its own world, unless a live one is there already,
// in which case `self`'s object is destroyed and the answer is false.
Component* RegisteredIn(const World& world, const void* key);
Component* RegisteredInCurrent(const void* key);
bool RegisterOnce(Component& self, const void* key);

// The managers that exist once per world are reached through their instance in a world: a
// component asks its own (`In(world())`), what has no component at hand the current world's
// (`instance()`). On creation an instance registers itself in its world when no live instance
// is registered there (a destroyed one counts as none); otherwise it destroys its own object.
template <class T>
class Singleton {
public:
    static T* instance() { return static_cast<T*>(RegisteredInCurrent(&kKey)); }
    // The instance of `world`, current or not.
    static T* In(const World& world) { return static_cast<T*>(RegisteredIn(world, &kKey)); }

protected:
    // Call from Awake; false when this copy is a second one and destroys itself.
    bool RegisterSingleton(T* self) { return RegisterOnce(*self, &kKey); }

private:
    static constexpr char kKey = 0;  // one address per managing kind
};

}  // namespace zarvik
