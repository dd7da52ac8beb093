#include "enemies/TrapController.h"

#include "board/BoardManager.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/LabelCues.h"
#include "enemies/EnemyLocker.h"
#include "platform/GameObject.h"

namespace zarvik {

namespace {
constexpr int32_t kHeldCycles = 2;  // the prisoner misses the next two turn cycles
}  // namespace

void TrapController::Start() {
    // Goes with the board when a level is cleared.
    if (BoardManager* bm = BoardManager::In(world())) gameObject().SetParent(bm->boardContainer.handle());
}

void TrapController::Update() {
    Vec3 at = gameObject().position();
    GameObject* enemy = CellQueryAt(world(), at, enemyMask);
    GameObject* prisoner = CellQueryAt(world(), at, playerMask);
    if (!busy) {
        if (enemy) {
            if (EnemyLocker* locker = enemy->GetComponent<EnemyLocker>()) locker->AddLock();
            busy = true;
        }
        if (prisoner) {
            if (GameFlow* gm = Flow(world())) gm->HoldPlayerTurn(kHeldCycles);
            if (LabelCues* l = Labels(world())) l->PrisonerHeld(gameObject(), kHeldCycles);
            busy = true;
        }
        if (!busy) return;
    }
    // Ready again once the cell is empty.
    if (!enemy && !prisoner) busy = false;
}

}  // namespace zarvik
