#include "hazards/MineScript.h"

#include "core/CellQuery.h"
#include "core/Globals.h"
#include "core/MedalCues.h"
#include "core/PrisonerBody.h"
#include "hazards/BombExplosion.h"
#include "platform/World.h"

namespace zarvik {

namespace {
constexpr float kRemoveDelay = 0.5f;
}  // namespace

TurnStep MineScript::StepTurn() {
    // One in flight passes; one gone off waits to be gone.
    if (!bombReady) return TurnStep::over;
    if (fired) return TurnStep::going;
    FiringTest();
    return TurnStep::over;
}

void MineScript::FiringTest() {
    const Cell c = CellOf(gameObject().position());
    GameObject* enemy = CellQuery(world(), c, enemyMask);
    GameObject* player = CellQuery(world(), c, playerMask);
    GameObject* ally = CellQuery(world(), c, alliedMask);
    if (!enemy && !player && !ally) return;
    fired = true;
    GameObject* made = Explode(gameObject().position());
    const BombExplosion* blast = made ? made->GetComponent<BombExplosion>() : nullptr;
    // A blast cell that takes the enemy counts the kill itself; counting it here too would
    // give one kill twice.
    if (enemy && !(blast && blast->enemyLayer.Contains(enemy->layer))) CountMedal(world(), "zarvik.killer");
    if (player)
        if (PrisonerBody* pc = player->GetComponent<PrisonerBody>()) {
            pc->ReceiveAttackFromEnemy("mine");
        }
    BombExplosion::TiltCamera(world());
    world().Destroy(handle(), kRemoveDelay);
    DebugLogLine(world(), "Fire");
}

}  // namespace zarvik
