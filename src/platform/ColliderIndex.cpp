/*
 * Files colliders into a grid of buckets by their bounds, with an overflow list for those that
 * leave the grid or cover too many buckets. Rebuild starts a new generation, and each object
 * remembers its slot and generation, which lets Holds tell a current slot from an old one. Between
 * rebuilds, Refresh, Moved and Append change single entries; they leave a stale index as it is.
 */
#include "platform/ColliderIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GameObject.h"

namespace zarvik {

namespace {
// Bucket bounds are widened a little so that rounding never leaves out a collider that touches.
constexpr float kSlack = 1e-3f;

void Bounds(const GameObject& o, Vec2& lo, Vec2& hi) {
    const Collider& c = *o.collider;
    Vec2 centre = o.transform.position.get().xy() + c.offset;
    Vec2 half = c.shape == Collider::Shape::Circle ? Vec2{c.radius, c.radius} : c.size * 0.5f;
    // A negative size or radius would otherwise swap lo and hi.
    half = {std::abs(half.x) + kSlack, std::abs(half.y) + kSlack};
    lo = centre - half;
    hi = centre + half;
}
}  // namespace

void ColliderIndex::Rebuild(const std::vector<GameObject*>& objects) {
    // Place records each bucket it fills in used_, so clearing those is enough and the rest of the
    // grid is not visited.
    for (uint32_t b : used_) {
        buckets_[b].clear();
        listed_[b] = 0;
    }
    used_.clear();
    overflow_.clear();
    entries_.clear();
    ++generation_;
    for (GameObject* o : objects) Add(*o);
    stale_ = false;
}

void ColliderIndex::Add(GameObject& o) {
    auto index = static_cast<uint32_t>(entries_.size());
    entries_.push_back({&o, o.serial_, LayerBit(o), 1, 1, 0, 0});
    o.indexSlot_ = index;
    o.indexGeneration_ = generation_;
    Place(index);
}

uint32_t ColliderIndex::LayerBit(const GameObject& o) {
    int layer = o.layer;
    // A layer outside 0 to 31 gets no bit, since shifting a 32-bit value that far is undefined.
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

void ColliderIndex::Refresh(GameObject& o) {
    if (!Holds(o)) return;
    NoteChange();
    entries_[o.indexSlot_].layerBit = LayerBit(o);
    Unplace(o.indexSlot_);
    Place(o.indexSlot_);
}

bool ColliderIndex::Append(GameObject& o) {
    // An appended entry must have a higher serial than the last one; otherwise the caller gets
    // false and nothing is added.
    if (stale_ || (!entries_.empty() && entries_.back().serial >= o.serial_)) return false;
    NoteChange();
    Add(o);
    return true;
}

bool ColliderIndex::Holds(const GameObject& o) const {
    return !stale_ && o.indexGeneration_ == generation_ && o.indexSlot_ < entries_.size() &&
           entries_[o.indexSlot_].object == &o;
}

void ColliderIndex::Place(uint32_t index) {
    Entry& e = entries_[index];
    Vec2 lo, hi;
    Bounds(*e.object, lo, hi);
    int32_t x0 = Bucket(lo.x), y0 = Bucket(lo.y), x1 = Bucket(hi.x), y1 = Bucket(hi.y);
    bool inside = x0 >= 0 && y0 >= 0 && x1 < kSide && y1 < kSide && x0 <= x1 && y0 <= y1;
    if (!inside || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxBuckets) {
        // An empty range, with its first bucket past its last, marks an entry kept in overflow_;
        // Unplace and Moved rely on it.
        e.x0 = e.y0 = 1;
        e.x1 = e.y1 = 0;
        overflow_.push_back(index);
        return;
    }
    e.x0 = x0;
    e.y0 = y0;
    e.x1 = x1;
    e.y1 = y1;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            auto b = static_cast<uint32_t>(y * kSide + x);
            if (!listed_[b]) {
                listed_[b] = 1;
                used_.push_back(b);
            }
            buckets_[b].push_back(index);
        }
}

void ColliderIndex::Unplace(uint32_t index) {
    const Entry& e = entries_[index];
    auto drop = [index](std::vector<uint32_t>& list) {
        // The last item fills the gap, so removal shifts nothing but does not keep the list's
        // order.
        auto it = std::find(list.begin(), list.end(), index);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (e.x0 > e.x1) {
        drop(overflow_);
        return;
    }
    for (int32_t y = e.y0; y <= e.y1; ++y)
        for (int32_t x = e.x0; x <= e.x1; ++x) drop(buckets_[static_cast<size_t>(y * kSide + x)]);
}

void ColliderIndex::Moved(GameObject& o) {
    if (!Holds(o)) return;
    uint32_t index = o.indexSlot_;
    // The bit is turned back into its layer number: 1 << 5 gives 5. The stamp comes before the
    // early return below, because a move within the same buckets still counts as a change on that
    // layer.
    if (uint32_t bit = entries_[index].layerBit) layerStamp_[static_cast<size_t>(std::countr_zero(bit))] = ++clock_;
    Vec2 lo, hi;
    Bounds(o, lo, hi);
    const Entry& e = entries_[index];
    int32_t x0 = Bucket(lo.x), y0 = Bucket(lo.y), x1 = Bucket(hi.x), y1 = Bucket(hi.y);
    // An overflow entry never matches here because its range is empty, so it is placed anew and
    // returns to the grid once it fits.
    if (e.x0 <= e.x1 && x0 == e.x0 && y0 == e.y0 && x1 == e.x1 && y1 == e.y1) return;  // same buckets
    Unplace(index);
    Place(index);
}

}  // namespace zarvik
