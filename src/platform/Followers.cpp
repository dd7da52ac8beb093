/*
 * Places followers at the origin plus their offsets, skipping those known to be in place. Add
 * links an object to its set, the object's SetPosition reports through Moved, and LineUp works off
 * that list and empties it.
 */
#include "platform/Followers.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

void Followers::Clear() {
    if (world_)
        for (const Entry& e : entries_)
            if (GameObject* o = world_->Get(e.handle); o && o->followers_ == this) o->followers_ = nullptr;
    entries_.clear();
    moved_.clear();
    linedUp_ = false;
    tracked_ = true;
}

void Followers::Add(GameObject& o, Vec3 offset) {
    world_ = &o.world();
    // The set losing the object can no longer trust its moved list, so it places every follower on
    // each lineup until cleared.
    if (o.followers_) o.followers_->Lost();  // another set's, or this one's twice
    o.followers_ = this;
    o.followerEntry_ = static_cast<uint32_t>(entries_.size());
    entries_.push_back({o.handle(), offset});
    linedUp_ = false;
}

void Followers::Moved(uint32_t entry) {
    // The lineup's own SetPosition calls arrive here too and must not count as moves.
    if (lining_ || entry >= entries_.size() || entries_[entry].moved) return;
    entries_[entry].moved = true;
    moved_.push_back(entry);
}

void Followers::LineUp(Vec3 origin) {
    if (!world_) return;
    lining_ = true;
    auto place = [&](const Entry& e) {
        if (GameObject* o = world_->Get(e.handle)) o->SetPosition(origin + e.offset);
    };
    // A follower nobody moved since a lineup from the same point is still in its place.
    if (linedUp_ && tracked_ && SameBits(origin, origin_)) {
        for (uint32_t i : moved_) place(entries_[i]);
    } else {
        for (const Entry& e : entries_) place(e);
    }
    for (uint32_t i : moved_) entries_[i].moved = false;
    moved_.clear();
    origin_ = origin;
    linedUp_ = true;
    lining_ = false;
}

}  // namespace zarvik
