#pragma once
#include "platform/ObjectHandle.h"

namespace zarvik {

class Component;
class GameObject;
class World;

// Where a weak reference's handle leads: its object in `world`, or in the current world (none
// without one); none once the object is destroyed. Out of line, so that what holds a reference
// needs no more of the world than its name.
GameObject* ResolveIn(const World& world, ObjectHandle h);
GameObject* ResolveInCurrent(ObjectHandle h);
ObjectHandle HandleOf(const GameObject* o);
ObjectHandle HandleOf(const Component& c);

// A weak reference to a component: reads as none once its object is destroyed.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* c) { Set(c); }  // NOLINT: implicit, like assigning a reference
    void Set(T* c) {
        ptr_ = c;
        handle_ = c ? c->handle() : ObjectHandle{};
    }
    void Reset() { Set(nullptr); }
    T* get() const { return handle_ && ResolveInCurrent(handle_) ? ptr_ : nullptr; }
    // The component, looked for in `world` (the world of whoever holds the reference).
    T* get(const World& world) const { return handle_ && ResolveIn(world, handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return handle_; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_{};
};

// A weak reference to an object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* o) : handle_(HandleOf(o)) {}  // NOLINT
    ObjectRef(ObjectHandle h) : handle_(h) {}           // NOLINT
    GameObject* get() const { return handle_ ? ResolveInCurrent(handle_) : nullptr; }
    GameObject* get(const World& world) const { return ResolveIn(world, handle_); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return handle_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.handle_ == b.handle_; }

private:
    ObjectHandle handle_{};
};

}  // namespace zarvik
