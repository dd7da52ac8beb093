#pragma once
#include <vector>

#include "core/Cell.h"
#include "platform/ComponentRef.h"

namespace zarvik {

class World;

// The board grid: MAXGRID x MAXGRID weak references indexed [x, y], written only while a board
// is built and never updated, so a destroyed object reads as empty. Trust it only for walls and
// the exit monitor.
class BoardGrid {
public:
    BoardGrid() = default;
    // A grid of the board of `world`, whose walls it wakes when it changes.
    void Reset(World& world, int size) {
        world_ = &world;
        size_ = size;
        cells_.assign(static_cast<size_t>(size * size), ObjectRef());
        Changed();
    }
    int size() const { return size_; }
    bool Contains(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < size_ && c.y < size_; }
    GameObject* Get(Cell c) const { return Contains(c) && world_ ? cells_[Index(c)].get(*world_) : nullptr; }
    void Set(Cell c, GameObject* o) {
        if (Contains(c)) cells_[Index(c)] = ObjectRef(o);
        Changed();
    }
    bool Empty(Cell c) const { return Get(c) == nullptr; }

private:
    size_t Index(Cell c) const { return static_cast<size_t>(c.x * size_ + c.y); }
    int size_ = 0;
    // What rests on the grid's answers (the walls' pictures) looks again.
    void Changed() const;
    World* world_ = nullptr;
    std::vector<ObjectRef> cells_;
};

}  // namespace zarvik
