#pragma once
#include <cstdint>
#include <vector>

#include "platform/ObjectHandle.h"
#include "platform/Vec.h"

namespace zarvik {

class GameObject;
class World;

// Objects kept at fixed offsets from a point that moves (a character's markers, body and
// cloaks): children do not move with their parent, so the owner lines them up again, frame after
// frame. Each follower tells its set when something else moves it, so a lineup costs only the
// followers that were moved since the last one, or all of them when the point itself moved.
//
// An owner that reads its hidden followers' places only at known moments (the prisoner's aim)
// may leave them out of a lineup: they are placed when they are shown, or at the next lineup
// that takes them along.
class Followers {
public:
    Followers() = default;
    ~Followers() { Clear(); }
    Followers(const Followers&) = delete;
    Followers& operator=(const Followers&) = delete;

    void Clear();
    // `o` stays at `offset` from the point of every lineup.
    void Add(GameObject& o, Vec3 offset);
    // Every follower still living to its place around `origin`; with `hiddenToo` false, those
    // not active in the hierarchy wait for their place until they are shown.
    void LineUp(Vec3 origin, bool hiddenToo = true);
    size_t size() const { return entries_.size(); }

private:
    friend class GameObject;
    // A follower was moved, by its set's lineup or by anything else.
    void Moved(uint32_t entry);
    // The follower left this set for another one: its moves are no longer heard here.
    void Lost() { tracked_ = false; }
    // The follower is shown: it takes the place it waits for, if any.
    void Shown(uint32_t entry);

    struct Entry {
        ObjectHandle handle;
        Vec3 offset;
        bool moved = false;
        bool waiting = false;  // hidden, left out of a lineup: not in its place
    };
    void Place(uint32_t entry, bool hiddenToo);
    World* world_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<uint32_t> moved_;    // entries moved since the last lineup
    std::vector<uint32_t> waiting_;  // entries left out of a lineup (some may have been placed since)
    Vec3 origin_{};
    bool linedUp_ = false;  // origin_ holds the last lineup's point
    bool tracked_ = true;   // every follower reports its moves here
    bool lining_ = false;   // a lineup is moving them
};

}  // namespace zarvik
