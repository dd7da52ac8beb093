/*
 * Owns the game objects and carries them through each frame. Objects live in slots that are
 * reused, while their serials are not, and creation order, which is serial order, decides who runs
 * or is found first. Step moves the clock, then runs input, starts, updates, timed calls and
 * contacts. Destroy and LoadScene only leave requests, which Step carries out at its end, so that
 * objects normally stay put while components run. DestroyNow takes a subtree out of the run lists,
 * the order and the name and tag indexes before its slots are freed.
 */
#include "platform/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/GamesService.h"
#include "platform/Services.h"
#include "platform/UiEvents.h"

namespace zarvik {

namespace {
// Shared by all worlds and never set back, so an object made in a reused slot still differs from
// the one before it.
uint64_t g_nextSerial = 1;
// Slack for the rounding of a clock summed frame by frame, so that a call due at this very moment
// does not slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// Worlds can nest: the world that was current is remembered, and comes back when this one goes.
World::World(Services& services, Made made) : services_(services), previous_(current_) {
    if (made == Made::current) current_ = this;
}

World::~World() {
    // Cleared before the current world changes, so the last calls of the components still find
    // this world as the current one.
    ClearAll();
    if (current_ == this) current_ = previous_;
}

void World::NoCurrentWorld() { throw std::logic_error("no world"); }

const World::RegisteredComponent* World::FindRegistered(const void* key) const {
    for (size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].key == key) {
            // The hint is the place plus one, so a found component never leaves a hint of 0.
            registryHints_[HintOf(key)] = static_cast<uint32_t>(i + 1);
            return &registry_[i];
        }
    return nullptr;
}

// One component per key: a later one takes over the entry in its old place, so the hints to that
// place still hold.
void World::Register(const void* key, Component& c) {
    for (RegisteredComponent& r : registry_)
        if (r.key == key) {
            r = {key, c.handle(), &c};
            return;
        }
    registry_.push_back({key, c.handle(), &c});
}

GameObject& World::Make(std::string name, Vec3 position, ObjectHandle parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // The slot freed last is used first; a new slot is added only when none is free.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index] = std::make_unique<GameObject>(*this, index, g_nextSerial++, std::move(name));
    GameObject& o = *slots_[index];
    // The newest serial is the highest, so adding at the end keeps order_ sorted by serial, which
    // the binary search in DestroyNow relies on.
    order_.push_back(index);
    if (namesIndexed_) IndexInsert(named_, o.name(), o);
    o.SetPosition(position);
    if (parent) o.SetParent(parent);
    return o;
}

GameObject& World::CreateObject(std::string name, Vec3 position, ObjectHandle parent) {
    return Make(std::move(name), position, parent);
}

// The builder finishes first, with building_ set; then the components are awoken together, and
// after that the enabled ones hear OnEnable. A component can therefore rely in OnEnable on the
// whole object having been built.
GameObject& World::Instantiate(const Template& t, Vec3 position, ObjectHandle parent) {
    GameObject& o = Make(t.name, position, parent);
    o.building_ = true;
    if (t.build) t.build(o);
    o.building_ = false;
    if (o.activeInHierarchy()) {
        o.Awaken();
        // Counted after Awaken: components added by an OnEnable are not called by this loop. It
        // also stops as soon as one of them makes the object inactive.
        size_t n = o.components_.size();
        for (size_t i = 0; i < n && o.activeInHierarchy(); ++i)
            if (o.components_[i]->enabled) o.components_[i]->OnEnable();
    }
    return o;
}

// The object is built like any other but made inactive before anything is awoken, so neither
// Awaken nor OnEnable is called here.
GameObject& World::InstantiateInactive(const Template& t, Vec3 position, ObjectHandle parent) {
    GameObject& o = Make(t.name, position, parent);
    o.building_ = true;
    if (t.build) t.build(o);
    o.building_ = false;
    o.activeSelf_ = false;
    o.RefreshActiveInHierarchy();
    return o;
}

// Only asks: the object stays where it is until FlushDestructions. With a delay of 0.5 at time 2
// the request waits in delayedDestroy_ until 2.5, when RunDueCalls asks again without a delay, and
// the object goes at the end of that same step. A handle that finds nothing is ignored.
void World::Destroy(ObjectHandle h, float delay) {
    GameObject* o = Get(h);
    if (!o) return;
    if (delay > 0) {
        delayedDestroy_.push_back({h, time_.time + delay});
        return;
    }
    // A second request in the same frame must not list the object twice.
    if (o->destroyRequested_) return;
    o->destroyRequested_ = true;
    pendingDestroy_.push_back(h);
}

// Keeps each list sorted by serial, whenever the object joins it: with serials 3 and 7 listed, an
// object of serial 5 that gets the tag later goes between them. The serials are read through the
// slots, so a listed object must still be in its slot.
void World::IndexInsert(Index& index, const std::string& key, const GameObject& o) const {
    auto found = index.find(key);
    if (found == index.end()) {
        found = index.emplace(key, std::vector<uint32_t>()).first;
        // Needed only when a tag's list comes into being or goes, not when a list gains or loses a
        // member.
        if (&index == &tagged_) ForgetTags();
    }
    std::vector<uint32_t>& list = found->second;
    // Mostly the newest object: its place is at the end.
    auto at = list.end();
    while (at != list.begin() && slots_[*(at - 1)]->serial_ > o.serial_) --at;
    list.insert(at, o.index_);
}

void World::IndexRemove(Index& index, const std::string& key, const GameObject& o) const {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::vector<uint32_t>& list = it->second;
    // Each object is listed once; the oldest, which goes first when a world is cleared, leads.
    auto at = std::find(list.begin(), list.end(), o.index_);
    if (at != list.end()) list.erase(at);
    if (list.empty()) {
        if (&index == &tagged_) ForgetTags();
        index.erase(it);
    }
}

// Called with the new tag already set and the former one in `old`. An empty tag is not indexed,
// which is why the searches for "" walk through order_ instead.
void World::Retagged(GameObject& o, const std::string& old) {
    ShapeChanged();
    if (colliderIndex_.Holds(o)) colliderIndex_.NoteChange();  // queries filtered by tag may answer anew
    if (!old.empty()) IndexRemove(tagged_, old, o);
    if (!o.tag.empty()) IndexInsert(tagged_, o.tag, o);
}

void World::Renamed(GameObject& o, const std::string& old) {
    // Until the first FindByName there is no name index to keep; that search reads the names as
    // they are then.
    if (!namesIndexed_) return;
    IndexRemove(named_, old, o);
    IndexInsert(named_, o.name(), o);
}

// Finds the oldest active object with the tag: both the list and order_ run in creation order.
GameObject* World::FindWithTag(std::string_view tag) const {
    if (tag.empty()) {
        for (uint32_t i : order_) {
            GameObject* o = slots_[i].get();
            if (o->tag.empty() && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    if (const std::vector<uint32_t>* list = Tagged(tag))
        for (uint32_t i : *list)
            if (GameObject* o = slots_[i].get(); o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag.empty()) {
        for (uint32_t i : order_) {
            GameObject* o = slots_[i].get();
            if (o->tag.empty() && o->activeInHierarchy()) out.push_back(o);
        }
        return out;
    }
    if (const std::vector<uint32_t>* list = Tagged(tag))
        for (uint32_t i : *list)
            if (GameObject* o = slots_[i].get(); o->activeInHierarchy()) out.push_back(o);
    return out;
}

// Finds the oldest object of that name, active or not. The index is built by the first search;
// from then on Make, Renamed and DestroyNow keep it up to date.
GameObject* World::FindByName(std::string_view name) const {
    if (!namesIndexed_) {
        for (uint32_t i : order_) IndexInsert(named_, slots_[i]->name(), *slots_[i]);
        namesIndexed_ = true;
    }
    auto it = named_.find(name);
    return it == named_.end() || it->second.empty() ? nullptr : slots_[it->second.front()].get();
}

// Only active objects with a collider go in, in creation order.
void World::RebuildColliders() const {
    indexScratch_.clear();
    for (uint32_t i : order_) {
        GameObject* o = slots_[i].get();
        if (o->collider && o->activeInHierarchy()) indexScratch_.push_back(o);
    }
    colliderIndex_.Rebuild(indexScratch_);
}

// Finds the oldest object that passes the exact test, whatever order the index reports in. Met as
// serials 9, 4 and 9 again, the answer is 4: the last is turned down before its shape is tested.
template <class Hit>
GameObject* World::FirstHit(Vec2 lo, Vec2 hi, LayerMask mask, Hit&& hit) const {
    const ColliderIndex::Entry* best = nullptr;
    Colliders().ForEachNear(lo, hi, [&](const ColliderIndex::Entry& e) {
        if (!(e.layerBit & mask.bits) || (best && best->serial <= e.serial)) return;
        if (hit(*e.object->collider, e.object->transform.position.xy())) best = &e;
    });
    return best ? best->object : nullptr;
}

GameObject* World::OverlapCircle(Vec2 point, float radius, LayerMask mask) const {
    // The index is asked for the square around the circle, and the exact test then drops what lies
    // only in the corners. For point (2, 3) and radius 0.5 the square runs from (1.5, 2.5) to
    // (2.5, 3.5).
    Vec2 reach{radius, radius};
    return FirstHit(point - reach, point + reach, mask,
                    [&](const Collider& c, Vec2 at) { return c.OverlapsCircle(at, point, radius); });
}

std::vector<GameObject*> World::OverlapCircleAll(Vec2 point, float radius, LayerMask mask) const {
    std::vector<const ColliderIndex::Entry*> hits;
    Vec2 reach{radius, radius};
    Colliders().ForEachNear(point - reach, point + reach, [&](const ColliderIndex::Entry& e) {
        if ((e.layerBit & mask.bits) && e.object->collider->OverlapsCircle(e.object->transform.position.xy(), point, radius))
            hits.push_back(&e);
    });
    // In creation order, each once.
    std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    // unique drops only neighbours, so it depends on the sort before it.
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (auto* e : hits) out.push_back(e->object);
    return out;
}

GameObject* World::OverlapPoint(Vec2 point, LayerMask mask) const {
    return FirstHit(point, point, mask, [&](const Collider& c, Vec2 at) { return c.ContainsPoint(at, point); });
}

// Mends the index in place where it can, and otherwise marks it stale for a rebuild: when an
// indexed object has lost its collider, or when a new one cannot be appended. An index already
// stale is left alone.
void World::ColliderIndexChanged(GameObject& o) {
    ShapeChanged();
    if (colliderIndex_.stale()) return;
    if (colliderIndex_.Holds(o)) {
        if (o.collider)
            colliderIndex_.Refresh(o);
        else
            colliderIndex_.MarkStale();
        return;
    }
    if (!o.collider || !o.activeInHierarchy()) return;  // an inactive collider is not indexed
    if (!colliderIndex_.Append(o)) colliderIndex_.MarkStale();
}

// Lasts for one waking: WakeShapeWatchers empties the list and the mask, so a component that rests
// again must ask again. The mask joins the layers of all who wait, and waking is not sorted by
// layer.
void World::WakeOnShapeChange(Component& c, LayerMask moves) {
    shapeWatchers_.push_back({c.handle(), &c});
    watchedMoves_ |= moves.bits;
}

void World::WakeShapeWatchers() {
    // Taken out first: a woken component may rest again at once.
    std::vector<ShapeWatcher> woken = std::move(shapeWatchers_);
    shapeWatchers_.clear();
    watchedMoves_ = 0;
    // The owner is looked up first, since it may have been destroyed while its component rested.
    for (const ShapeWatcher& w : woken)
        if (Get(w.owner)) w.component->SetUpdating(true);
}

void World::RegisterButtonObject(GameObject& o) {
    // Kept in creation order, which is the order of the serials.
    auto at = std::upper_bound(buttonObjects_.begin(), buttonObjects_.end(), o.serial_,
                               [](uint64_t serial, ObjectHandle h) { return serial < h.serial; });
    buttonObjects_.insert(at, o.handle());
}

// A snapshot in creation order, inactive objects included; its pointers hold only until objects
// are next destroyed.
std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(order_.size());
    for (uint32_t i : order_) out.push_back(slots_[i].get());
    return out;
}

void World::ScheduleCall(const Component& c, std::string name, std::function<void()> call, float seconds) {
    // The sequence number settles the order of calls due at the same time: first scheduled, first
    // run.
    calls_.push_back(PendingCall{c.handle(), &c, std::move(name), time_.time + seconds, callSeq_++, std::move(call)});
}

bool World::IsInvoking(const Component& c, const std::string& name) const {
    // The owner's handle is compared as well as the pointer, because a new component may lie at
    // the address of a freed one.
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const PendingCall& p) { return p.component == &c && p.owner == c.handle() && p.name == name; });
}

// Drops every waiting call of that name. A call that RunDueCalls has already taken out for this
// frame is no longer in the list, so it still runs.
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

    // The objects made from here on wait for the next frame. Objects are freed only by a
    // destruction pass (or a scene change run from a component): until one runs, every object
    // a pass meets is still where it was.
    const uint64_t newest = g_nextSerial - 1;
    const uint64_t epoch = destroyEpoch_;
    // DestroyNow raises the epoch, so the handle is looked up only once something has been freed
    // since the step began.
    auto gone = [&](ObjectHandle h) { return epoch != destroyEpoch_ && !Get(h); };

    RunList::Cursor starts(newest);
    while (GameObject* o = starts.Next(starters_)) {
        const ObjectHandle h = o->handle();
        // The size is read anew each time round, since a Start may add components.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->enabled || !c->awoken_ || c->started_) continue;
            // All bookkeeping comes before the call, because Start may free the object. When the
            // last unstarted component is counted off, WorkChanged takes the object off the
            // starters.
            c->started_ = true;
            --o->unstarted_;
            WorkChanged(*o);
            c->Start();
            // The handle must be tested first: once the object is gone, `o` may not be touched.
            if (gone(h) || !o->activeInHierarchy()) break;
        }
    }
    RunList::Cursor updates(newest);
    while (GameObject* o = updates.Next(updaters_)) {
        const ObjectHandle h = o->handle();
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            // A component first enabled during this pass has not started yet, so its first Update
            // waits until after its Start in a later step.
            if (c->enabled && c->started_ && c->updates_) {
                c->Update();
                if (gone(h)) break;  // a scene change from inside the step took it
            }
        }
    }
    RunDueCalls();
    RunContacts();
    FlushDestructions();
    if (!pendingScene_.empty()) {
        // The name is taken out before loading, so a scene asked for by the builder itself is kept
        // for the next step.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

// Keeps the two run lists in step with the object's counters; it must be called after any change
// to them, to its activity or to dying_. The lists are touched only when the answer flips: with
// two unstarted components, going from 2 to 1 changes nothing, and from 1 to 0 removes the object
// from the starters.
void World::WorkChanged(GameObject& o) {
    const bool live = o.activeInHierarchy_ && !o.dying_;
    const bool starts = live && o.unstarted_ != 0;
    const bool updates = live && o.updating_ != 0;
    if (starts != o.starting_) {
        o.starting_ = starts;
        if (starts)
            starters_.Add(o.serial_, &o);
        else
            starters_.Remove(o.serial_);
    }
    if (updates != o.updatingListed_) {
        o.updatingListed_ = updates;
        if (updates)
            updaters_.Add(o.serial_, &o);
        else
            updaters_.Remove(o.serial_);
    }
}

void World::RunDueCalls() {
    double now = time_.time + kTimeEpsilon;
    // These become ordinary requests, so a timed call of such an object due in the same frame
    // still runs before it goes.
    for (auto& d : delayedDestroy_)
        if (d.due <= now) Destroy(d.h);
    std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.due <= now; });

    if (std::none_of(calls_.begin(), calls_.end(), [&](const PendingCall& p) { return p.due <= now; })) return;
    // The due calls leave the list before any of them runs.
    std::vector<PendingCall> due = std::move(dueScratch_);
    due.clear();
    // Closes the gaps in place and keeps the order. With A and C due out of A, B, C, D, B moves to
    // place 0 and D to place 1, and everything from place 2 on is erased.
    size_t kept = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].due <= now)
            due.push_back(std::move(calls_[i]));
        else if (kept != i)
            calls_[kept++] = std::move(calls_[i]);
        else
            ++kept;
    }
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
    std::sort(due.begin(), due.end(),
              [](const PendingCall& a, const PendingCall& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Calls scheduled from here go into calls_ and wait for the next step, even with no delay. A
    // call whose owner has been freed meanwhile is dropped.
    for (auto& p : due)
        if (Get(p.owner)) p.call();
    due.clear();
    // Hands the emptied list back, so its memory serves the next frame.
    dueScratch_ = std::move(due);
}

// Tells both sides of each overlap between a trigger and a body, every frame it lasts. The lists
// keep handles beside the places in the index, since a report may free objects or make the index
// change.
void World::RunContacts() {
    const ColliderIndex& index = Colliders();
    const std::vector<ColliderIndex::Entry>& entries = index.entries();
    const uint64_t generation = index.generation();
    // The lists are made again only when the index has been rebuilt or has noted a change.
    if (!contactsKnown_ || contactsGeneration_ != generation || contactsChange_ != index.ChangeStamp()) {
        triggers_.clear();
        bodies_.clear();
        for (uint32_t i = 0; i < entries.size(); ++i) {
            const GameObject& o = *entries[i].object;
            if (o.collider->isTrigger) triggers_.push_back({o.handle(), i});
            if (o.body) bodies_.push_back({o.handle(), i});
        }
        contactsKnown_ = true;
        contactsGeneration_ = generation;
        contactsChange_ = index.ChangeStamp();
    }
    // The lists are read as they stand now, whatever the reports change: they are made anew
    // only at the start of a pass. Pieces far apart are passed over without a look at their
    // shapes while the index still follows every piece; a report may change that, so it is
    // asked again after each.
    auto indexFollows = [&] { return !colliderIndex_.stale() && colliderIndex_.generation() == generation; };
    bool follows = indexFollows();
    for (const auto& [th, ti] : triggers_) {
        for (const auto& [bh, bi] : bodies_) {
            // The places ti and bi mean something only in the index they were taken from, so they
            // are used only while its generation is the same.
            if (follows && ColliderIndex::Apart(entries[ti], entries[bi])) continue;
            // An object that is both trigger and body is in both lists and must not meet itself.
            if (th == bh) continue;
            GameObject* t = Get(th);
            GameObject* b = Get(bh);
            if (!t || !b || !t->activeInHierarchy() || !b->activeInHierarchy()) continue;
            if (!t->collider->Overlaps(t->transform.position.xy(), *b->collider, b->transform.position.xy())) continue;
            for (size_t i = 0; i < t->components_.size(); ++i)
                if (t->components_[i]->enabled && t->components_[i]->awoken_) t->components_[i]->OnTriggerStay(*b);
            // The trigger's components may have freed either object, so both are looked up again
            // before the body's side is told.
            if (Get(bh) && Get(th))
                for (size_t i = 0; i < b->components_.size(); ++i)
                    if (b->components_[i]->enabled && b->components_[i]->awoken_) b->components_[i]->OnTriggerStay(*t);
            follows = indexFollows();
        }
    }
}

void World::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (ObjectHandle h : o.transform.children)
        if (GameObject* c = Get(h)) CollectSubtree(*c, out);
}

// Works in stages, and their order matters: the whole subtree hears its last calls while all of it
// still stands, then it is unlinked and taken off the lists, and only then are the slots emptied.
void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* o : all) {
        // Read before the object's own last calls, so one of them cannot change which components
        // hear OnDisable. A component never awoken hears neither call.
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
    bool buttons = false;
    for (GameObject* o : all) {
        // Marking it dying makes WorkChanged drop it from both run lists, which hold plain
        // pointers.
        o->dying_ = true;
        WorkChanged(*o);
        buttons = buttons || o->hasButton_;
        if (colliderIndex_.Holds(*o)) colliderIndex_.MarkStale();
    }
    // A child given to a dying object by one of its last calls outlives it, as a root.
    std::vector<ObjectHandle> orphans;
    for (GameObject* o : all)
        for (ObjectHandle h : o->transform.children)
            if (GameObject* c = Get(h); c && !c->dying_) orphans.push_back(h);
    auto dying = [this](ObjectHandle h) {
        const GameObject* o = Get(h);
        return o && o->dying_;
    };
    std::erase_if(calls_, [&](const PendingCall& p) { return dying(p.owner); });
    // For 3 objects out of 100, 24 is less than 100 and each is searched for; for 20 it is 160,
    // and one sweep over the order does it.
    if (all.size() * 8 < order_.size()) {
        // A few objects out of many: each found by its serial (the order is creation order).
        for (GameObject* o : all) {
            auto at = std::lower_bound(order_.begin(), order_.end(), o->serial_,
                                       [this](uint32_t i, uint64_t serial) { return slots_[i]->serial_ < serial; });
            if (at != order_.end() && *at == o->index_) order_.erase(at);
        }
    } else {
        std::erase_if(order_, [&](uint32_t i) { return slots_[i]->dying_; });
    }
    if (buttons) std::erase_if(buttonObjects_, dying);
    for (GameObject* o : all) {
        // This has to come before the slots are emptied, since IndexInsert reads the serial of
        // listed objects through them.
        if (!o->tag.empty()) IndexRemove(tagged_, o->tag, *o);
        if (namesIndexed_) IndexRemove(named_, o->name(), *o);
    }
    ++destroyEpoch_;
    ShapeChanged();
    for (GameObject* o : all) {
        uint32_t idx = o->index_;
        slots_[idx].reset();
        freeSlots_.push_back(idx);
    }
    for (ObjectHandle h : orphans)
        if (GameObject* c = Get(h)) c->RefreshActiveInHierarchy();
}

// A last call may ask for more destructions, which the next round takes up. After 16 rounds the
// rest waits for the next step, so objects that keep asking cannot hold up the frame for ever. A
// child that went with its parent is no longer found and is passed over.
void World::FlushDestructions() {
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (ObjectHandle h : list)
            if (GameObject* o = Get(h)) DestroyNow(*o);
    }
}

void World::RegisterScene(std::string name, std::function<void(World&)> builder) { scenes_[std::move(name)] = std::move(builder); }

// Only the last request of a frame counts.
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    // An unknown name throws before anything is cleared, so the present scene stays whole.
    if (it == scenes_.end()) throw std::invalid_argument("no scene named " + name);
    // Cleared before the state and the registry, so the last calls can still reach both.
    ClearAll();
    state_.reset();
    registry_.clear();
    sceneName_ = name;
    // A copy, so the builder may register its own scene name anew while it runs.
    auto builder = it->second;
    builder(*this);
}

// Goes on until no object is left, so those made by last calls on the way are destroyed too. The
// requests and calls are emptied afterwards, because last calls may still add some.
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
