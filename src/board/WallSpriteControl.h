#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/LayerMask.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

// A wall's looks and its share of the level's shape. Each frame it picks its main picture (the
// dark face when a wall stands below it or it is in the bottom row) and its top edge (full in the
// top row), and removes any wall touching it at a corner, so that walls stand only in straight
// runs. The exit monitor and the board's outer colliders are spared. Between changes of the
// board's shape (see World::WakeOnShapeChange) it rests; its pictures and the board's size are
// set when the scene is built.
class WallSpriteControl : public Component {
public:
    ComponentRef<SpriteRenderer> wallRenderer;    // taken from the wall's own object
    ComponentRef<SpriteRenderer> upWallRenderer;  // the top edge
    std::string wall = "wall";
    std::string upWallSingle = "wall_top_single";
    std::string upWallFull = "wall_top_full";
    std::string blackWall = "wall_black";
    LayerMask wallLayer;

    void Start() override;
    void Update() override;

    void CheckWallsAround();
    void CheckTopWall();

private:
    // The corner walls are looked for again only when something on the wall layers changed (or
    // this wall stands elsewhere) since a look that found none: walls seldom come or go.
    bool cornersClear_ = false;
    uint64_t cornersStamp_ = 0;
    int32_t cornersX_ = 0, cornersY_ = 0;
};

}  // namespace zarvik
