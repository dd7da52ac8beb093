#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Camera.h"
#include "platform/ColliderIndex.h"
#include "platform/FrameTime.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LayerMask.h"
#include "platform/Template.h"

namespace zarvik {

class Services;

// What a game keeps for the whole of a world beside its objects (the rules' state); the game
// derives its one state type from it, and the world owns it.
class WorldState {
public:
    virtual ~WorldState() = default;
};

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
    static World& current() {
        if (!current_) NoCurrentWorld();
        return *current_;
    }
    static bool hasCurrent() { return current_ != nullptr; }

    Services& services() const { return services_; }

    // Creation runs Awake and OnEnable of the new object's components before it returns.
    GameObject& CreateObject(std::string name, Vec3 position = {}, ObjectHandle parent = {});
    GameObject& Instantiate(const Template& t, Vec3 position, ObjectHandle parent = {});
    // A disabled object made from a template: it wakes when first switched on.
    GameObject& InstantiateInactive(const Template& t, Vec3 position, ObjectHandle parent = {});

    GameObject* Get(ObjectHandle h) const {
        if (!h || h.index >= slots_.size()) return nullptr;
        GameObject* o = slots_[h.index].get();
        return o && o->serial_ == h.serial ? o : nullptr;
    }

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

    // The game's state for this world, of the one type T the game keeps (always the same):
    // made on first use, and made anew by every scene load.
    template <class T>
    T& state() {
        if (!state_) state_ = std::make_unique<T>();
        return static_cast<T&>(*state_);
    }

    // The components a world holds one of (the game's managers), by a key of their kind: the
    // live one registered last under the key, or none.
    Component* Registered(const void* key) const;
    void Register(const void* key, Component& c);

    // Scenes by name; a load takes effect at the end of the frame: every object goes, the
    // game's state starts anew, and the scene's builder fills the world anew.
    void RegisterScene(std::string name, std::function<void(World&)> builder);
    void LoadScene(const std::string& name);  // at the end of this frame
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    void ClearAll();  // destroys every object at once

    // Objects carrying a Button, in creation order (the interface's taps look only at these).
    const std::vector<ObjectHandle>& buttonObjects() const { return buttonObjects_; }

    // An object's layer, collider or activity changed: the collider queries look again.
    void ColliderIndexChanged() { colliderIndex_.MarkStale(); }
    // `o`'s layer or collider changed. A new board piece (the newest object, as a template
    // builds it) joins the index at its end, a changed piece is placed anew; anything else
    // has the index rebuilt.
    void ColliderIndexChanged(GameObject& o);
    // Changes whenever an overlap query on `mask` may answer differently than before (an object of
    // those layers moved, or anything indexed came, went or changed): a component that remembers
    // an answer asks again only when this moved on.
    uint64_t ColliderStamp(LayerMask mask) const { return Colliders().Stamp(mask.bits); }

private:
    friend class GameObject;
    [[noreturn]] static void NoCurrentWorld();
    // The index, built afresh when it went stale.
    const ColliderIndex& Colliders() const;
    // The earliest created active object of the mask, near the box [lo, hi], that `hit` says
    // overlaps; none if there is none.
    template <class Hit>
    GameObject* FirstHit(Vec2 lo, Vec2 hi, LayerMask mask, Hit&& hit) const;
    void RegisterButtonObject(GameObject& o);
    // The tag and name indexes: per tag (or name), the objects carrying it in creation order.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Index = std::unordered_map<std::string, std::vector<uint32_t>, KeyHash, std::equal_to<>>;
    void Retagged(GameObject& o, const std::string& old);
    void Renamed(GameObject& o, const std::string& old);
    void IndexInsert(Index& index, const std::string& key, const GameObject& o);
    void IndexRemove(Index& index, const std::string& key, const GameObject& o);
    GameObject& Make(std::string name, Vec3 position, ObjectHandle parent);
    void DestroyNow(GameObject& o);
    void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void RunDueCalls();
    void RunContacts();
    void FlushDestructions();

    static inline World* current_ = nullptr;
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
    Index tagged_;  // untagged objects are left out
    Index named_;
    mutable ColliderIndex colliderIndex_;
    mutable std::vector<GameObject*> indexScratch_;
    std::vector<ObjectHandle> buttonObjects_;
    // Reused from frame to frame (each is taken out while in use, so a nested use is safe).
    struct StepEntry {
        GameObject* object;
        ObjectHandle handle;
    };
    std::vector<StepEntry> stepScratch_;
    struct ContactEntry {
        ObjectHandle handle;
        uint32_t entry;  // its place in the collider index when the contact pass began
    };
    std::vector<ContactEntry> triggerScratch_, bodyScratch_;
    uint64_t destroyEpoch_ = 0;  // counts the passes that freed objects
    std::vector<PendingCall> dueScratch_;
    std::unique_ptr<WorldState> state_;
    struct RegisteredComponent {
        const void* key;
        ObjectHandle owner;
        Component* component;
    };
    std::vector<RegisteredComponent> registry_;
    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
};

}  // namespace zarvik
