#include "platform/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/GamesService.h"
#include "platform/Services.h"
#include "platform/UiEvents.h"

namespace zarvik {

namespace {
World* g_current = nullptr;
uint64_t g_nextSerial = 1;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

World::World(Services& services) : services_(services), previous_(g_current) { g_current = this; }

World::~World() {
    ClearAll();
    if (g_current == this) g_current = previous_;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no world");
    return *g_current;
}

bool World::hasCurrent() { return g_current != nullptr; }

GameObject& World::Make(std::string name, Vec3 position, ObjectHandle parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index] = std::make_unique<GameObject>(*this, index, g_nextSerial++, std::move(name));
    GameObject& o = *slots_[index];
    order_.push_back(index);
    o.transform.position = position;
    if (parent) o.SetParent(parent);
    return o;
}

GameObject& World::CreateObject(std::string name, Vec3 position, ObjectHandle parent) {
    return Make(std::move(name), position, parent);
}

GameObject& World::Instantiate(const Template& t, Vec3 position, ObjectHandle parent) {
    GameObject& o = Make(t.name, position, parent);
    o.building_ = true;
    if (t.build) t.build(o);
    o.building_ = false;
    if (o.activeInHierarchy()) {
        o.Awaken();
        size_t n = o.components_.size();
        for (size_t i = 0; i < n && o.activeInHierarchy(); ++i)
            if (o.components_[i]->enabled) o.components_[i]->OnEnable();
    }
    return o;
}

GameObject& World::InstantiateInactive(const Template& t, Vec3 position, ObjectHandle parent) {
    GameObject& o = Make(t.name, position, parent);
    o.building_ = true;
    if (t.build) t.build(o);
    o.building_ = false;
    o.activeSelf_ = false;
    return o;
}

GameObject* World::Get(ObjectHandle h) const {
    if (!h || h.index >= slots_.size()) return nullptr;
    GameObject* o = slots_[h.index].get();
    return o && o->serial_ == h.serial ? o : nullptr;
}

void World::Destroy(ObjectHandle h, float delay) {
    GameObject* o = Get(h);
    if (!o) return;
    if (delay > 0) {
        delayedDestroy_.push_back({h, time_.time + delay});
        return;
    }
    if (o->destroyRequested_) return;
    o->destroyRequested_ = true;
    pendingDestroy_.push_back(h);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (o->tag == tag && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    }
    return out;
}

GameObject* World::FindByName(std::string_view name) const {
    for (uint32_t i : order_)
        if (slots_[i]->name() == name) return slots_[i].get();
    return nullptr;
}

GameObject* World::OverlapCircle(Vec2 point, float radius, LayerMask mask) const {
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (!o->collider || !mask.Contains(o->layer) || !o->activeInHierarchy()) continue;
        if (o->collider->OverlapsCircle(o->transform.position.xy(), point, radius)) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::OverlapCircleAll(Vec2 point, float radius, LayerMask mask) const {
    std::vector<GameObject*> out;
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (!o->collider || !mask.Contains(o->layer) || !o->activeInHierarchy()) continue;
        if (o->collider->OverlapsCircle(o->transform.position.xy(), point, radius)) out.push_back(o);
    }
    return out;
}

GameObject* World::OverlapPoint(Vec2 point, LayerMask mask) const {
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (!o->collider || !mask.Contains(o->layer) || !o->activeInHierarchy()) continue;
        if (o->collider->ContainsPoint(o->transform.position.xy(), point)) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(order_.size());
    for (uint32_t i : order_) out.push_back(slots_[i].get());
    return out;
}

void World::ScheduleCall(const Component& c, std::string name, std::function<void()> call, float seconds) {
    calls_.push_back(PendingCall{c.handle(), &c, std::move(name), time_.time + seconds, callSeq_++, std::move(call)});
}

bool World::IsInvoking(const Component& c, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const PendingCall& p) { return p.component == &c && p.owner == c.handle() && p.name == name; });
}

void World::CancelCall(const Component& c, const std::string& name) {
    std::erase_if(calls_, [&](const PendingCall& p) { return p.component == &c && p.owner == c.handle() && p.name == name; });
}

void World::Step(float deltaTime) {
    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    ++time_.frameCount;

    // The games service answers on the frame after a request.
    if (services_.games) services_.games->Pump();
    UiEvents::Process(*this);

    std::vector<ObjectHandle> snapshot;
    snapshot.reserve(order_.size());
    for (uint32_t i : order_) snapshot.push_back(slots_[i]->handle());

    for (ObjectHandle h : snapshot) {
        GameObject* o = Get(h);
        if (!o || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->enabled || !c->awoken_ || c->started_) continue;
            c->started_ = true;
            c->Start();
            if (!Get(h) || !o->activeInHierarchy()) break;
        }
    }
    for (ObjectHandle h : snapshot) {
        GameObject* o = Get(h);
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (c->enabled && c->started_) c->Update();
        }
    }
    RunDueCalls();
    RunContacts();
    FlushDestructions();
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

void World::RunDueCalls() {
    double now = time_.time + kTimeEpsilon;
    for (auto& d : delayedDestroy_)
        if (d.due <= now) Destroy(d.h);
    std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.due <= now; });

    std::vector<PendingCall> due;
    for (auto& p : calls_)
        if (p.due <= now) due.push_back(p);
    if (due.empty()) return;
    std::erase_if(calls_, [&](const PendingCall& p) { return p.due <= now; });
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingCall& a, const PendingCall& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& p : due)
        if (Get(p.owner)) p.call();
}

void World::RunContacts() {
    std::vector<ObjectHandle> triggers, bodies;
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (!o->collider || !o->activeInHierarchy()) continue;
        if (o->collider->isTrigger) triggers.push_back(o->handle());
        if (o->body) bodies.push_back(o->handle());
    }
    for (ObjectHandle th : triggers) {
        for (ObjectHandle bh : bodies) {
            if (th == bh) continue;
            GameObject* t = Get(th);
            GameObject* b = Get(bh);
            if (!t || !b || !t->activeInHierarchy() || !b->activeInHierarchy()) continue;
            if (!t->collider->Overlaps(t->transform.position.xy(), *b->collider, b->transform.position.xy())) continue;
            for (size_t i = 0; i < t->components_.size(); ++i)
                if (t->components_[i]->enabled && t->components_[i]->awoken_) t->components_[i]->OnTriggerStay(*b);
            if (!Get(bh) || !Get(th)) continue;
            for (size_t i = 0; i < b->components_.size(); ++i)
                if (b->components_[i]->enabled && b->components_[i]->awoken_) b->components_[i]->OnTriggerStay(*t);
        }
    }
}

void World::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (ObjectHandle h : o.transform.children)
        if (GameObject* c = Get(h)) CollectSubtree(*c, out);
}

void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* o : all) {
        bool active = o->activeInHierarchy();
        for (auto& c : o->components_) {
            if (active && c->awoken_ && c->enabled) c->OnDisable();
            if (c->awoken_) c->OnDestroy();
        }
    }
    if (GameObject* p = root.parent()) {
        auto& ch = p->transform.children;
        ch.erase(std::remove(ch.begin(), ch.end(), root.handle()), ch.end());
    }
    for (GameObject* o : all) {
        ObjectHandle h = o->handle();
        std::erase_if(calls_, [&](const PendingCall& p) { return p.owner == h; });
        uint32_t idx = h.index;
        order_.erase(std::remove(order_.begin(), order_.end(), idx), order_.end());
        slots_[idx].reset();
        freeSlots_.push_back(idx);
    }
}

void World::FlushDestructions() {
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (ObjectHandle h : list)
            if (GameObject* o = Get(h)) DestroyNow(*o);
    }
}

void World::RegisterScene(std::string name, std::function<void(World&)> builder) { scenes_[std::move(name)] = std::move(builder); }

void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) throw std::invalid_argument("no scene named " + name);
    ClearAll();
    if (onSceneReset) onSceneReset();
    sceneName_ = name;
    auto builder = it->second;
    builder(*this);
}

void World::ClearAll() {
    // Roots first; their subtrees go with them.
    while (!order_.empty()) {
        GameObject* o = slots_[order_.front()].get();
        while (GameObject* p = o->parent()) o = p;
        DestroyNow(*o);
    }
    pendingDestroy_.clear();
    delayedDestroy_.clear();
    calls_.clear();
}

}  // namespace zarvik
