#pragma once
#include <array>
#include <cstdint>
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
#include "platform/RunList.h"
#include "platform/Template.h"
#include "platform/WorldState.h"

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
    // A world is made current (the game's static operations act on it) unless it is made
    // apart: a copy that is asked only through its own objects, such as the threat preview's.
    enum class Made { current, apart };
    explicit World(Services& services, Made made = Made::current);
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
    // Whether a live, active object carrying the tag answers `test` (asked in creation order,
    // up to the first yes); `test` only reads.
    template <class Test>
    bool AnyWithTag(std::string_view tag, Test&& test) const {
        if (tag.empty()) {
            for (GameObject* o : FindAllWithTag(tag))
                if (test(*o)) return true;
            return false;
        }
        if (const std::vector<uint32_t>* list = Tagged(tag))
            for (uint32_t i : *list)
                if (GameObject* o = slots_[i].get(); o->activeInHierarchy() && test(*o)) return true;
        return false;
    }

    // Overlap of a circle at `point` against the colliders of the layers in `mask`; one object or none.
    GameObject* OverlapCircle(Vec2 point, float radius, LayerMask mask) const;
    std::vector<GameObject*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask) const;
    // A ray of no length along the view axis.
    GameObject* OverlapPoint(Vec2 point, LayerMask mask) const;

    void Step(float deltaTime);

    const FrameTime& time() const { return time_; }
    // Back to the first frame's time, as a fresh world has it: a scene loaded for a run of its
    // own then plays exactly as its replay, which starts in a fresh world, does.
    void ResetClock() { time_ = {}; }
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
    Component* Registered(const void* key) const {
        // Asked many times a frame: where the key was found last is looked at first.
        const RegisteredComponent* r = nullptr;
        if (const size_t hint = registryHints_[HintOf(key)];
            hint != 0 && hint <= registry_.size() && registry_[hint - 1].key == key)
            r = &registry_[hint - 1];
        else
            r = FindRegistered(key);
        return r && Get(r->owner) ? r->component : nullptr;
    }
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
    void ColliderIndexChanged() {
        ShapeChanged();
        colliderIndex_.MarkStale();
    }
    // `o`'s layer or collider changed. A new board piece (the newest object, as a template
    // builds it) joins the index at its end, a changed piece is placed anew; anything else
    // has the index rebuilt.
    void ColliderIndexChanged(GameObject& o);
    // Changes whenever an overlap query on `mask` may answer differently than before (an object of
    // those layers moved, or anything indexed came, went or changed): a component that remembers
    // an answer asks again only when this moved on.
    uint64_t ColliderStamp(LayerMask mask) const { return Colliders().Stamp(mask.bits); }
    // A component that rests until the board's shape changes: an object destroyed or retagged,
    // anything the collider index holds coming, going or changing, an object of the layers in
    // `moves` moving, or a change told by ShapeChanged (the board grid's). It is woken (its
    // Update runs again) at the first such change, then forgotten; it rests itself.
    void WakeOnShapeChange(Component& c, LayerMask moves);
    void ShapeChanged() {
        if (!shapeWatchers_.empty()) WakeShapeWatchers();
    }

private:
    friend class GameObject;
    friend class Component;
    [[noreturn]] static void NoCurrentWorld();
    // The index, built afresh when it went stale.
    const ColliderIndex& Colliders() const {
        if (colliderIndex_.stale()) RebuildColliders();
        return colliderIndex_;
    }
    void RebuildColliders() const;
    // The earliest created active object of the mask, near the box [lo, hi], that `hit` says
    // overlaps; none if there is none.
    template <class Hit>
    GameObject* FirstHit(Vec2 lo, Vec2 hi, LayerMask mask, Hit&& hit) const;
    void RegisterButtonObject(GameObject& o);
    // The tag and name indexes: per tag (or name), the objects carrying it in creation order.
    // Tags and names are short: FNV-1a hashes them in a few steps a byte (the indexes are only
    // ever looked up, never walked, so the hash decides no order).
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const {
            uint64_t h = 14695981039346656037ull;
            for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    using Index = std::unordered_map<std::string, std::vector<uint32_t>, KeyHash, std::equal_to<>>;
    void Retagged(GameObject& o, const std::string& old);
    void Renamed(GameObject& o, const std::string& old);
    void IndexInsert(Index& index, const std::string& key, const GameObject& o) const;
    void IndexRemove(Index& index, const std::string& key, const GameObject& o) const;
    // The objects carrying a tag (none: null). A few tags are asked for many times a frame (the
    // prisoner's; the enemies', also when there are none): what each came to last is looked at
    // before the index. A tag's list lives as long as the tag is carried, so only a tag first
    // carried or no longer carried at all forgets what was found.
    const std::vector<uint32_t>* Tagged(std::string_view tag) const {
        TagMemo& m = tagMemo_[(tag.size() ^ static_cast<unsigned char>(tag.front()) * 31u ^
                               static_cast<unsigned char>(tag.back()) * 131u) %
                              tagMemo_.size()];
        if (m.known && m.tag == tag) return m.list;
        auto it = tagged_.find(tag);
        m.tag = tag;
        m.list = it == tagged_.end() ? nullptr : &it->second;
        m.known = true;
        return m.list;
    }
    void ForgetTags() const {
        for (TagMemo& m : tagMemo_) m.known = false;
    }
    struct TagMemo {
        std::string tag;
        const std::vector<uint32_t>* list = nullptr;
        bool known = false;
    };
    mutable std::array<TagMemo, 16> tagMemo_{};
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
    // Made at the first look by name (a scratch world is never asked), then kept up to date.
    mutable Index named_;
    mutable bool namesIndexed_ = false;
    mutable ColliderIndex colliderIndex_;
    mutable std::vector<GameObject*> indexScratch_;
    std::vector<ObjectHandle> buttonObjects_;
    // The active objects with a component to start, and those with a component to update, kept
    // as they come and go: the frame's two passes never look at an idle object.
    RunList starters_, updaters_;
    // `o`'s activity or its components' work changed: it joins or leaves the passes' lists.
    void WorkChanged(GameObject& o);
    // The contact pass's triggers and bodies, as the collider index held them when it last
    // changed (a move changes neither list).
    struct ContactEntry {
        ObjectHandle handle;
        uint32_t entry;  // its place in the collider index
    };
    std::vector<ContactEntry> triggers_, bodies_;
    uint64_t contactsGeneration_ = 0, contactsChange_ = 0;
    bool contactsKnown_ = false;
    uint64_t destroyEpoch_ = 0;  // counts the passes that freed objects
    struct ShapeWatcher {
        ObjectHandle owner;
        Component* component;
    };
    std::vector<ShapeWatcher> shapeWatchers_;
    uint32_t watchedMoves_ = 0;  // the layers whose moves wake them
    void WakeShapeWatchers();
    void Moved(const GameObject& o) {
        const int l = o.layer;
        if (l >= 0 && l < 32 && ((watchedMoves_ >> l) & 1u)) ShapeChanged();
    }
    std::vector<PendingCall> dueScratch_;
    std::unique_ptr<WorldState> state_;
    struct RegisteredComponent {
        const void* key;
        ObjectHandle owner;
        Component* component;
    };
    std::vector<RegisteredComponent> registry_;
    // Per key (hashed by its address), 1 + its place in registry_ when it was last found there;
    // checked before use, since a scene load empties the registry.
    mutable std::array<uint32_t, 256> registryHints_{};
    // The keys are the addresses of one-byte markers, often side by side: a multiplicative hash
    // spreads neighbours over the 256 places (the game registers some fifty).
    static size_t HintOf(const void* key) {
        return static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >>
                                   56);
    }
    const RegisteredComponent* FindRegistered(const void* key) const;
    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
};

}  // namespace zarvik
