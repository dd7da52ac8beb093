#include "board/WallSpriteControl.h"

#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "core/Cell.h"
#include "core/CellQuery.h"
#include "core/Tags.h"
#include "platform/World.h"

namespace zarvik {

void WallSpriteControl::Start() { wallRenderer = gameObject().GetComponent<SpriteRenderer>(); }

void WallSpriteControl::Update() {
    CheckWallsAround();
    CheckTopWall();
    // What a wall reads changes only with the board's shape; a corner wall it removed is still
    // there until the frame ends, so that look is made again next frame.
    if (cornersClear_) {
        SetUpdating(false);
        world().WakeOnShapeChange(*this, wallLayer);
    }
}

void WallSpriteControl::CheckWallsAround() {
    Vec3 p = gameObject().position();
    int32_t x = RoundToCell(p.x);
    int32_t b = RoundToCell(p.y - 1.0f);
    int32_t y = RoundToCell(p.y);

    bool wallBelow = false;
    if (BoardManager* bm = BoardManager::In(world())) {
        GameObject* below = bm->board.Get({x, b});
        wallBelow = below && below->tag == Tags::Wall;
    }
    if (SpriteRenderer* r = wallRenderer.get()) r->sprite = (b < 0 || wallBelow) ? blackWall : wall;

    // Both walls of a diagonal pair see each other in the same frame, before either goes.
    const uint64_t stamp = world().ColliderStamp(wallLayer);
    if (cornersClear_ && stamp == cornersStamp_ && x == cornersX_ && y == cornersY_) return;
    bool removed = false;
    const Cell corners[] = {{x + 1, y + 1}, {x + 1, y - 1}, {x - 1, y + 1}, {x - 1, y - 1}};
    for (Cell c : corners) {
        GameObject* o = CellQuery(world(), c, wallLayer);
        if (!o || o->tag == Tags::BoardCollider || o->GetComponent<TeleTvSuppliesAndDoor>()) continue;
        world().Destroy(o->handle());
        removed = true;
    }
    cornersClear_ = !removed;
    cornersStamp_ = stamp;
    cornersX_ = x;
    cornersY_ = y;
}

void WallSpriteControl::CheckTopWall() {
    BoardManager* bm = BoardManager::In(world());
    if (!bm) return;
    int32_t y = RoundToCell(gameObject().position().y);
    if (SpriteRenderer* r = upWallRenderer.get()) r->sprite = (bm->MAXGRID == y + 1) ? upWallFull : upWallSingle;
}

}  // namespace zarvik
