#pragma once
#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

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
    T* get() const {
        if (!handle_ || !World::hasCurrent()) return nullptr;
        return get(World::current());
    }
    // The component, looked for in `world` (the world of whoever holds the reference).
    T* get(const World& world) const { return handle_ && world.Get(handle_) ? ptr_ : nullptr; }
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
    ObjectRef(GameObject* o) : handle_(o ? o->handle() : ObjectHandle{}) {}  // NOLINT
    ObjectRef(ObjectHandle h) : handle_(h) {}                                 // NOLINT
    GameObject* get() const { return handle_ && World::hasCurrent() ? World::current().Get(handle_) : nullptr; }
    GameObject* get(const World& world) const { return world.Get(handle_); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return handle_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.handle_ == b.handle_; }

private:
    ObjectHandle handle_{};
};

}  // namespace zarvik
