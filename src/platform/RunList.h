#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvik {

class GameObject;

// The objects one pass of the frame has work for, in creation order (their serials), as they
// come and go. A pass walks it with a Cursor, which meets every object created up to the pass's
// start once, in order, while the pass's own calls add and remove objects.
class RunList {
public:
    void Add(uint64_t serial, GameObject* o) {
        // Mostly the newest object: its place is at the end.
        if (items_.empty() || items_.back().serial < serial)
            items_.push_back({serial, o});
        else
            items_.insert(Find(serial), Item{serial, o});
        ++version_;
    }
    void Remove(uint64_t serial) {
        auto at = Find(serial);
        if (at != items_.end() && at->serial == serial) items_.erase(at);
        ++version_;
    }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    class Cursor {
    public:
        // Meets the objects with serials up to `newest`.
        explicit Cursor(uint64_t newest) : newest_(newest) {}
        GameObject* Next(const RunList& list) {
            if (version_ != list.version_) {
                // Objects came or went: go on after the last one met.
                at_ = static_cast<size_t>(
                    std::upper_bound(list.items_.begin(), list.items_.end(), last_,
                                     [](uint64_t serial, const Item& i) { return serial < i.serial; }) -
                    list.items_.begin());
                version_ = list.version_;
            }
            if (at_ >= list.items_.size() || list.items_[at_].serial > newest_) return nullptr;
            last_ = list.items_[at_].serial;
            return list.items_[at_++].object;
        }

    private:
        uint64_t newest_;
        uint64_t last_ = 0;
        size_t at_ = 0;
        uint64_t version_ = ~uint64_t{0};
    };

private:
    struct Item {
        uint64_t serial;
        GameObject* object;
    };
    std::vector<Item>::iterator Find(uint64_t serial) {
        return std::lower_bound(items_.begin(), items_.end(), serial,
                                [](const Item& i, uint64_t s) { return i.serial < s; });
    }
    std::vector<Item> items_;
    uint64_t version_ = 0;  // moves on whenever the list changes
};

}  // namespace zarvik
