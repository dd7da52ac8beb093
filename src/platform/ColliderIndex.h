#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/Vec.h"

namespace zarvik {

class GameObject;

// The world's active colliders, kept for its overlap queries and its contact pass: in creation
// order, and in buckets of one board cell (centred on the cells) so that a query at a cell looks
// only at what stands near it. Colliders too large for a few buckets (the floor) are looked at
// by every query. The index is rebuilt when anything it depends on changed (an object's collider,
// layer, activity, its destruction); a move only changes the buckets of the object that moved.
class ColliderIndex {
public:
    struct Entry {
        GameObject* object;
        uint64_t serial;    // creation order
        uint32_t layerBit;  // 0 for a layer no mask can hold
        int32_t x0, y0, x1, y1;  // buckets covered, inclusive; x0 > x1 when not in the grid
    };

    bool stale() const { return stale_; }
    void MarkStale() {
        stale_ = true;
        NoteChange();
    }
    // `objects`: the active objects with a collider, in creation order.
    void Rebuild(const std::vector<GameObject*>& objects);
    bool Holds(const GameObject& o) const;
    void Moved(GameObject& o);
    // An indexed object's layer or collider changed: its entry is brought up to date.
    void Refresh(GameObject& o);
    // Adds an active collider created after every indexed one; false (nothing done) otherwise.
    bool Append(GameObject& o);

    const std::vector<Entry>& entries() const { return entries_; }
    // Which build the entries belong to: while it stays the same and the index is not stale, an
    // entry's buckets follow its object.
    uint64_t generation() const { return generation_; }
    // Two entries in no common bucket cannot touch (entries outside the grid may touch anything).
    static bool Apart(const Entry& a, const Entry& b) {
        if (a.x0 > a.x1 || b.x0 > b.x1) return false;
        return a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0;
    }

    // A number that changes whenever the answer of a query on the layers `maskBits` may have
    // changed: any change of what is indexed, or a move of an indexed collider of those layers.
    // Read while the index is up to date (a move while it is stale is not counted; the change
    // that made it stale is).
    uint64_t Stamp(uint32_t maskBits) const {
        uint64_t s = anyStamp_;
        for (uint32_t bits = maskBits; bits != 0; bits &= bits - 1) {
            uint64_t l = layerStamp_[static_cast<size_t>(std::countr_zero(bits))];
            if (l > s) s = l;
        }
        return s;
    }
    // Something a caller may filter its answers by (an indexed object's tag or components) changed.
    void NoteChange() { anyStamp_ = ++clock_; }
    // Moves on with every change of what is indexed (not with moves).
    uint64_t ChangeStamp() const { return anyStamp_; }

    // Calls f(entry) for every entry that may overlap the box [lo, hi] (an entry may come more
    // than once when it covers several buckets).
    template <class F>
    void ForEachNear(Vec2 lo, Vec2 hi, F&& f) const {
        for (uint32_t i : overflow_) f(entries_[i]);
        int32_t x0 = Bucket(lo.x), y0 = Bucket(lo.y), x1 = Bucket(hi.x), y1 = Bucket(hi.y);
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 >= kSide) x1 = kSide - 1;
        if (y1 >= kSide) y1 = kSide - 1;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                for (uint32_t i : buckets_[static_cast<size_t>(y * kSide + x)]) f(entries_[i]);
    }

private:
    // The grid covers world cells -16..31 on both axes; a collider beyond it, or one covering
    // more than kMaxBuckets buckets, is looked at by every query.
    static constexpr int32_t kOrigin = -16;
    static constexpr int32_t kSide = 48;
    static constexpr int32_t kMaxBuckets = 16;

    // Buckets are centred on the cells, so a cell query's circle stays inside one bucket. Any
    // rounding is the same for colliders and queries, and never reverses an order, so boxes that
    // touch always share a bucket.
    static int32_t Bucket(float v) {
        float b = v + (0.5f - static_cast<float>(kOrigin));
        if (!(b >= 0.0f)) return -1;  // also NaN
        if (b >= static_cast<float>(kSide)) return kSide;
        return static_cast<int32_t>(b);  // truncation is the floor here
    }
    static uint32_t LayerBit(const GameObject& o);
    void Add(GameObject& o);
    void Place(uint32_t index);
    void Unplace(uint32_t index);

    bool stale_ = true;
    uint64_t clock_ = 0;
    uint64_t anyStamp_ = 0;
    uint64_t layerStamp_[32] = {};
    uint64_t generation_ = 0;  // which build an object's remembered slot belongs to
    std::vector<Entry> entries_;
    std::vector<std::vector<uint32_t>> buckets_ = std::vector<std::vector<uint32_t>>(kSide * kSide);
    std::vector<uint32_t> overflow_;
    std::vector<uint32_t> used_;  // buckets filled since the last build, to empty them quickly
    std::vector<uint8_t> listed_ = std::vector<uint8_t>(kSide * kSide);
};

}  // namespace zarvik
