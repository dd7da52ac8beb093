#pragma once
#include <optional>
#include <utility>

namespace zarvik {

class GameObject;

// Tells the object's world that the answer of its collider queries may have changed.
void ColliderIndexChanged(GameObject& owner);

// A field of a game object that the world's collider queries are indexed by (its layer, its
// collider). It reads and assigns like the plain value; every assignment tells the world.
template <class T>
class IndexedField {
public:
    explicit IndexedField(GameObject& owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    IndexedField(const IndexedField&) = delete;

    IndexedField& operator=(const IndexedField& other) { return *this = other.value_; }
    IndexedField& operator=(const T& value) {
        value_ = value;
        ColliderIndexChanged(owner_);
        return *this;
    }

    operator const T&() const { return value_; }  // NOLINT: reads as the value itself
    const T& get() const { return value_; }

    // The collider slot: `if (o.collider)`, `o.collider->isTrigger`, `*o.collider`.
    explicit operator bool() const
        requires requires(const T& v) { v.has_value(); }
    {
        return value_.has_value();
    }
    bool has_value() const
        requires requires(const T& v) { v.has_value(); }
    {
        return value_.has_value();
    }
    // Read only: the index places a collider by its shape, so a changed shape is assigned anew.
    const auto* operator->() const
        requires requires(const T& v) { v.operator->(); }
    {
        return value_.operator->();
    }
    const auto& operator*() const
        requires requires(const T& v) { *v; }
    {
        return *value_;
    }
    void reset()
        requires requires(T& v) { v.reset(); }
    {
        value_.reset();
        ColliderIndexChanged(owner_);
    }

private:
    GameObject& owner_;
    T value_;
};

}  // namespace zarvik
