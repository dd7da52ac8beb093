#include "platform/GameObject.h"

#include <algorithm>
#include <cstdint>

#include "platform/Followers.h"
#include "platform/World.h"

namespace zarvik {

GameObject::GameObject(World& world, uint32_t index, uint64_t serial, std::string name)
    : world_(&world), index_(index), serial_(serial), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void ColliderIndexChanged(GameObject& owner) { owner.world().ColliderIndexChanged(owner); }

void TagChanged(GameObject& owner, const std::string& old) { owner.TagChangedFrom(old); }

void GameObject::TagChangedFrom(const std::string& old) { world_->Retagged(*this, old); }

void GameObject::SetName(std::string n) {
    if (n == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(n);
    world_->Renamed(*this, old);
}

void GameObject::SetPosition(Vec3 p) {
    // Most objects are lined up at the same place frame after frame: the same bits change nothing.
    if (SameBits(p, transform.position.get())) return;
    // Stored before the calls below, which receive only the object and so must find the new
    // position in it.
    transform.position = p;
    world_->colliderIndex_.Moved(*this);
    world_->Moved(*this);
    if (followers_) followers_->Moved(followerEntry_);
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = parent();
    bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the children's answers hang on this one only
    // A follower left out of its set's lineups while hidden takes its place before it shows.
    if (now && followers_) followers_->Shown(followerEntry_);
    activeInHierarchy_ = now;
    world_->WorkChanged(*this);
    if (collider.has_value()) world_->ColliderIndexChanged();
    for (ObjectHandle h : transform.children)
        if (GameObject* ch = world_->Get(h)) ch->RefreshActiveInHierarchy();
}

GameObject* GameObject::parent() const { return transform.parent ? world_->Get(transform.parent) : nullptr; }

void GameObject::SetParent(ObjectHandle p) {
    if (GameObject* old = parent()) {
        auto& ch = old->transform.children;
        ch.erase(std::remove(ch.begin(), ch.end(), handle()), ch.end());
    }
    // Cleared first, so a dead handle or the object's own leaves it without a parent.
    transform.parent = {};
    if (GameObject* np = world_->Get(p); np && np != this) {
        transform.parent = p;
        np->transform.children.push_back(handle());
    }
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->world_ = world_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    ++updating_;
    ++unstarted_;
    world_->WorkChanged(*this);
    lookups_.clear();  // a remembered "none" may now have an answer
    if (world_->colliderIndex_.Holds(*this)) {
        world_->colliderIndex_.NoteChange();  // queries filtered by component
        world_->ShapeChanged();
    }
    if (!hasButton_ && raw->isButton_) {
        hasButton_ = true;
        world_->RegisterButtonObject(*this);
    }
    if (building_) return;
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled && activeInHierarchy()) raw->OnEnable();
    }
}

void GameObject::Awaken() {
    // Components added by an Awake are woken by Attach itself.
    size_t n = components_.size();
    // Goes by index, since an Awake that adds a component can reallocate the vector and would
    // invalidate an iterator.
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
        if (!activeInHierarchy() || destroyRequested_) return;
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Read before the refresh overwrites the cached flag; the comparison with the new value
    // decides whether hooks run.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    RefreshActiveInHierarchy();
    PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    {
        if (now) {
            Awaken();
            size_t n = components_.size();
            for (size_t i = 0; i < n && activeInHierarchy(); ++i)
                if (components_[i]->enabled) components_[i]->OnEnable();
        } else {
            // A component that was never awoken gets no OnDisable.
            for (auto& c : components_)
                if (c->awoken_ && c->enabled) c->OnDisable();
        }
    }
    // Children whose own flag is on follow the change of their parent.
    auto children = transform.children;
    // Walks a copy, as hooks run on the way may change the list of children; the handle lookup
    // then skips any that are gone.
    for (ObjectHandle h : children) {
        GameObject* ch = world_->Get(h);
        if (!ch || !ch->activeSelf_) continue;
        // For example, switching a parent off passes true down: a child with its own flag on now
        // reads inactive, so its OnDisable hooks run, while a child with its flag off was skipped
        // above.
        bool childWas = wasActive;  // a child with its flag on was active exactly when its parent was
        ch->PropagateActivation(childWas);
    }
}

}  // namespace zarvik
