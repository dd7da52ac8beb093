#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/ObjectHandle.h"
#include "platform/Transform.h"

namespace zarvik {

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
    void SetName(std::string n) { name_ = std::move(n); }
    ObjectHandle handle() const { return {index_, serial_}; }
    World& world() const { return *world_; }

    std::string tag;  // "" for untagged effects and markers
    int layer = 0;
    std::optional<Collider> collider;
    bool body = false;  // felt by triggers (contact reports)
    Transform transform;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyRequested() const { return destroyRequested_; }

    Vec3 position() const { return transform.position; }
    void SetPosition(Vec3 p) { transform.position = p; }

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

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    void Attach(std::unique_ptr<Component> c);
    void Awaken();
    void PropagateActivation(bool wasActive);

    World* world_;
    uint32_t index_;
    uint64_t serial_;
    std::string name_;
    bool activeSelf_ = true;
    bool building_ = false;  // components added while a template builds wake together at the end
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zarvik
