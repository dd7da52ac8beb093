#pragma once
#include <functional>
#include <string>

#include "platform/ObjectHandle.h"
#include "platform/Vec.h"

namespace zarvik {

class GameObject;
class World;

// A behaviour attached to a game object. The engine calls the hooks: Awake on creation (inside
// the creating call), OnEnable/OnDisable on activation changes, Start before the first frame
// step, Update once a frame, OnTriggerStay for every contact report of a frame.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A component without an Update of its own is not called again once the frame loop has seen
    // that (an override never needs to call this one).
    virtual void Update();
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *owner_; }
    World& world() const { return *world_; }
    ObjectHandle handle() const;

    // Delayed call of one of this component's own operations, by name. It runs once on the
    // frame loop after `seconds` of game time, and is dropped if the object is destroyed first.
    void Invoke(const std::string& name, std::function<void()> call, float seconds);
    bool IsInvoking(const std::string& name) const;
    void CancelInvoke(const std::string& name);

    bool enabled = true;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    // Its object's world, kept beside the object: the rules ask for it many times a frame, and
    // reaching it through the object took a call into another file for each.
    World* world_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool updates_ = true;  // false once the empty Update above has run

protected:
    bool isButton_ = false;  // set by Button: the world keeps the objects carrying one
    // A component whose Update has nothing to do until something happens to it rests (false):
    // the frame loop stops calling it, at no cost, until it is woken (true) by what it waits
    // for, which may be later in the same frame. While it rests its Update must do nothing.
    void SetUpdating(bool on);
};

// Keeps the operation's name with the delayed call, for logs and tests.
#define ZK_INVOKE(Method, seconds) Invoke(#Method, [this] { Method(); }, (seconds))

}  // namespace zarvik
