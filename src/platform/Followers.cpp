/*
 * Keeps a set of game objects at fixed offsets from a moving point, redoing only the places that
 * may be wrong. GameObject reports position changes through Moved and activation through Shown,
 * and LineUp works off what they recorded. Handles are looked up at each use, so a destroyed
 * follower is skipped.
 */
#include "platform/Followers.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

void Followers::Clear() {
    // An object since added to another set points there, and that link must survive.
    if (world_)
        for (const Entry& e : entries_)
            if (GameObject* o = world_->Get(e.handle); o && o->followers_ == this) o->followers_ = nullptr;
    entries_.clear();
    moved_.clear();
    waiting_.clear();
    linedUp_ = false;
    tracked_ = true;
}

void Followers::Add(GameObject& o, Vec3 offset) {
    world_ = &o.world();
    // The set left behind no longer hears this object's moves, so its later lineups must visit all
    // entries. Adding twice to one set has the same effect, as only the newest entry index is
    // reported.
    if (o.followers_) o.followers_->Lost();  // another set's, or this one's twice
    o.followers_ = this;
    o.followerEntry_ = static_cast<uint32_t>(entries_.size());
    entries_.push_back({o.handle(), offset});
    linedUp_ = false;
}

void Followers::Moved(uint32_t entry) {
    // Place moves objects through SetPosition, which calls back here; without the lining_ test a
    // lineup would record its own moves.
    if (lining_ || entry >= entries_.size() || entries_[entry].moved) return;
    entries_[entry].moved = true;
    moved_.push_back(entry);
}

void Followers::Place(uint32_t entry, bool hiddenToo) {
    Entry& e = entries_[entry];
    GameObject* o = world_->Get(e.handle);
    if (!o) return;
    if (!hiddenToo && !o->activeInHierarchy()) {
        if (!e.waiting) waiting_.push_back(entry);
        e.waiting = true;
        return;
    }
    o->SetPosition(origin_ + e.offset);
    e.waiting = false;
}

void Followers::LineUp(Vec3 origin, bool hiddenToo) {
    if (!world_) return;
    lining_ = true;
    // A follower nobody moved since a lineup from the same point is still in its place.
    const bool stayed = linedUp_ && tracked_ && SameBits(origin, origin_);
    origin_ = origin;
    // One that waits is still hidden (being shown would have placed it): it waits on.
    if (stayed) {
        for (uint32_t i : moved_)
            if (hiddenToo || !entries_[i].waiting) Place(i, hiddenToo);
    } else {
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (hiddenToo || !entries_[i].waiting) Place(i, hiddenToo);
    }
    // After a lineup from an unchanged point, waiting entries may not be in moved_, so they are
    // placed here. Indices already placed have their flag off and are skipped.
    if (hiddenToo && !waiting_.empty()) {
        for (uint32_t i : waiting_)
            if (i < entries_.size() && entries_[i].waiting) Place(i, true);
        waiting_.clear();
    }
    for (uint32_t i : moved_) entries_[i].moved = false;
    moved_.clear();
    linedUp_ = true;
    lining_ = false;
}

void Followers::Shown(uint32_t entry) {
    if (!linedUp_ || entry >= entries_.size() || !entries_[entry].waiting) return;
    lining_ = true;
    // The object is not yet marked active at this call, so without true it would go on waiting.
    Place(entry, true);
    lining_ = false;
}

}  // namespace zarvik
