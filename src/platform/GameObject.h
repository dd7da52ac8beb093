#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/IndexedField.h"
#include "platform/ObjectHandle.h"
#include "platform/ObjectTag.h"
#include "platform/Transform.h"

namespace zarvik {

class Followers;
class World;

// One object of a scene: a name, a tag, a collision layer, an active flag, a transform, its
// components and an optional collider. Owned by its World; reach it across frames only through
// its ObjectHandle.
class GameObject {
public:
    GameObject(World& world, uint32_t index, uint64_t serial, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n);
    ObjectHandle handle() const { return {index_, serial_}; }
    World& world() const { return *world_; }

    ObjectTag tag{*this};  // "" for untagged effects and markers
    // The world indexes its colliders by these two: assigning either reaches its queries at once.
    IndexedField<int> layer{*this, 0};
    IndexedField<std::optional<Collider>> collider{*this};
    IndexedField<bool> body{*this, false};  // felt by triggers (contact reports)
    Transform transform;

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every activation and parenting change, so asking is free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool destroyRequested() const { return destroyRequested_; }

    Vec3 position() const { return transform.position; }
    void SetPosition(Vec3 p);

    // Parenting keeps the world position.
    void SetParent(ObjectHandle parent);
    GameObject* parent() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    // The first component of type T (or derived from it). The answers are remembered per type
    // until a component is added: components are never removed from a living object.
    template <class T>
    T* GetComponent() const {
        const void* key = &kComponentTypeKey<T>;
        for (const LookupEntry& e : lookups_)
            if (e.type == key) return static_cast<T*>(const_cast<void*>(e.component));
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        lookups_.push_back({key, found});
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class ColliderIndex;
    friend class Component;
    friend class Followers;
    friend void TagChanged(GameObject& owner, const std::string& old);
    void TagChangedFrom(const std::string& old);
    template <class T>
    static constexpr char kComponentTypeKey = 0;  // one address per component type
    struct LookupEntry {
        const void* type;
        const void* component;  // the T* found, or none
    };

    void Attach(std::unique_ptr<Component> c);
    void Awaken();
    void PropagateActivation(bool wasActive);
    // Recomputes the cached activeInHierarchy of this object and, when it changed, of its children.
    void RefreshActiveInHierarchy();

    World* world_;
    uint32_t index_;
    uint64_t serial_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool hasButton_ = false;  // registered with the world's interface taps
    bool dying_ = false;      // being destroyed right now
    uint32_t updating_ = 0;   // components whose Update may do something
    uint32_t unstarted_ = 0;  // components whose Start has not run
    bool starting_ = false;   // in the world's start pass (see World::WorkChanged)
    bool updatingListed_ = false;  // in its update pass
    uint32_t indexSlot_ = 0;  // its entry in the world's collider index, when that build holds it
    uint64_t indexGeneration_ = 0;
    Followers* followers_ = nullptr;  // the set that keeps this object in place, told of its moves
    uint32_t followerEntry_ = 0;
    bool building_ = false;  // components added while a template builds wake together at the end
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<LookupEntry> lookups_;
};

}  // namespace zarvik
