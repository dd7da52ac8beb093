#include "hazards/ThrownHazard.h"

#include "board/BoardManager.h"
#include "core/BoardConstants.h"
#include "core/Globals.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

void ThrownHazard::LaunchBomb(Cell cell) {
    positionToGo = cell.ToWorld();
    startLaunch = true;
    bombReady = false;
}

void ThrownHazard::Start() {
    if (BoardManager* bm = BoardManager::In(world()))
        if (bm->boardContainer) gameObject().SetParent(bm->boardContainer.handle());
    // One that starts without a throw (a restored board) rests where it stands, armed: unarmed
    // it would never go off, and a bomb would hold its turn for ever.
    if (!startLaunch && !bombReady) {
        positionToGo = CellOf(gameObject().position()).ToWorld();
        gameObject().SetPosition(positionToGo);
        bombReady = true;
    }
}

bool ThrownHazard::EveryFrame() {
    if (!startLaunch) return false;
    GameObject& o = gameObject();
    if (!SamePosition(o.position(), positionToGo))
        o.SetPosition(MoveTowards(o.position(), positionToGo, speed * DeltaTime(world())));
    if (SamePosition(o.position(), positionToGo)) {
        o.SetPosition(positionToGo);
        startLaunch = false;
        bombReady = true;
    }
    return startLaunch;
}

GameObject* ThrownHazard::Explode(Vec3 at) const {
    if (!explosion) return nullptr;
    return &world().Instantiate(explosion, at);
}

int32_t ThrownHazard::MaxGrid() const {
    const BoardManager* bm = BoardManager::In(world());
    return bm ? bm->MAXGRID : kBoardSize;
}

}  // namespace zarvik
