#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Camera.h"
#include "platform/FrameTime.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LayerMask.h"
#include "platform/Template.h"

namespace zarvik {

class Services;

// A scene: its objects and the frame loop that drives them. One frame (Step) runs, in order:
//   0. the games service's answers, then the taps on interface buttons,
//   1. Start of every active component that has not started yet,
//   2. Update of every active, enabled component (in creation order; the game relies on none),
//   3. the delayed calls and delayed destructions that have fallen due,
//   4. contact reports between trigger colliders and bodies that overlap,
//   5. the destructions requested during the frame, and a requested scene change.
class World {
public:
    explicit World(Services& services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game's static operations act on (the last one made, until it goes).
    static World& current();
    static bool hasCurrent();

    Services& services() const { return services_; }

    // Creation runs Awake and OnEnable of the new object's components before it returns.
    GameObject& CreateObject(std::string name, Vec3 position = {}, ObjectHandle parent = {});
    GameObject& Instantiate(const Template& t, Vec3 position, ObjectHandle parent = {});
    // A disabled object made from a template: it wakes when first switched on.
    GameObject& InstantiateInactive(const Template& t, Vec3 position, ObjectHandle parent = {});

    GameObject* Get(ObjectHandle h) const;

    // A request: the object (and its children) goes at the end of the frame, or `delay` seconds later.
    void Destroy(ObjectHandle h, float delay = 0);

    // Live, active objects carrying the tag, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;  // active or not

    // Overlap of a circle at `point` against the colliders of the layers in `mask`; one object or none.
    GameObject* OverlapCircle(Vec2 point, float radius, LayerMask mask) const;
    std::vector<GameObject*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask) const;
    // A ray of no length along the view axis.
    GameObject* OverlapPoint(Vec2 point, LayerMask mask) const;

    void Step(float deltaTime);

    const FrameTime& time() const { return time_; }
    Input input;
    Camera camera;
    int targetFrameRate = 60;

    // Every live object, in creation order (for dumps, tests and drawing).
    std::vector<GameObject*> Objects() const;

    // Delayed calls by name.
    struct PendingCall {
        ObjectHandle owner;
        const Component* component;
        std::string name;
        double due;
        uint64_t seq;
        std::function<void()> call;
    };
    void ScheduleCall(const Component& c, std::string name, std::function<void()> call, float seconds);
    bool IsInvoking(const Component& c, const std::string& name) const;
    void CancelCall(const Component& c, const std::string& name);
    const std::vector<PendingCall>& pendingCalls() const { return calls_; }

    // Scenes by name; a load takes effect at the end of the frame: every object goes, the
    // game-wide state is reset, and the scene's builder fills the world anew.
    void RegisterScene(std::string name, std::function<void(World&)> builder);
    void LoadScene(const std::string& name);  // at the end of this frame
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    std::function<void()> onSceneReset;  // resets the game's static state

    void ClearAll();  // destroys every object at once

private:
    friend class GameObject;
    GameObject& Make(std::string name, Vec3 position, ObjectHandle parent);
    void DestroyNow(GameObject& o);
    void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void RunDueCalls();
    void RunContacts();
    void FlushDestructions();

    Services& services_;
    World* previous_ = nullptr;
    FrameTime time_;
    std::vector<std::unique_ptr<GameObject>> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;  // live slot indexes in creation order
    std::vector<ObjectHandle> pendingDestroy_;
    struct DelayedDestroy {
        ObjectHandle h;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<PendingCall> calls_;
    uint64_t callSeq_ = 0;
    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
};

}  // namespace zarvik
