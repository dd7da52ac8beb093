/*
 * Decides on the mine's turn whether it explodes or waits. FiringTest passes the turn on both of
 * its paths, so the cycle goes on without waiting for the mine to be removed.
 */
#include "hazards/MineScript.h"

#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/Globals.h"
#include "core/MedalCues.h"
#include "core/PrisonerBody.h"
#include "hazards/BombExplosion.h"

namespace zarvik {

namespace {
constexpr float kRemoveDelay = 0.5f;

void PassTurn() {
    if (GameFlow* gm = Flow()) gm->EndTurn();
}
}  // namespace

void MineScript::Update() {
    // The flight comes first, so a mine that lands on this frame while holding the turn is tested
    // at once instead of passing.
    FlightStep();
    if (bombReady) {
        if (!fired && IsActiveCharacter()) FiringTest();
    } else if (IsActiveCharacter()) {
        PassTurn();
    }
}

void MineScript::FiringTest() {
    const Cell c = CellOf(gameObject().position());
    GameObject* enemy = CellQuery(c, enemyMask);
    GameObject* player = CellQuery(c, playerMask);
    GameObject* ally = CellQuery(c, alliedMask);
    if (!enemy && !player && !ally) {
        PassTurn();
        return;
    }
    // The mine remains for half a second after going off; the flag keeps it from being tested
    // again.
    fired = true;
    GameObject* made = Explode(gameObject().position());
    // Without an explosion template, or without a BombExplosion on it, blast is null and the mine
    // counts the kill itself.
    const BombExplosion* blast = made ? made->GetComponent<BombExplosion>() : nullptr;
    // A blast cell that takes the enemy counts the kill itself; counting it here too would
    // give one kill twice.
    if (enemy && !(blast && blast->enemyLayer.Contains(enemy->layer))) CountMedal("zarvik.killer");
    if (player)
        if (PrisonerBody* pc = player->GetComponent<PrisonerBody>()) {
            pc->ReceiveAttackFromEnemy("mine");
        }
    BombExplosion::TiltCamera();
    PassTurn();
    world().Destroy(handle(), kRemoveDelay);
    DebugLogLine("Fire");
}

}  // namespace zarvik
