#include "enemies/TrapEnemy.h"

#include "platform/World.h"
#include "ui/AudioManager.h"

namespace zarvik {

namespace {
constexpr int32_t kWalksBetweenTraps = 10;
}  // namespace

void TrapEnemy::MakeAction() {
    CheckPlayerPosition();
    CheckTiles();
}

void TrapEnemy::CheckPlayerPosition() {
    ReadPlayerCell(player, playerPos);
}

void TrapEnemy::CheckTiles() {
    // The prisoner's cell is not excluded: a trap may be dug under him.
    PickFreeNeighbour(emptyPositions, enemyMask | wallMask | trapMask | alliedMask);
}

void TrapEnemy::Act() {
    if (WillAttack())
        ReleaseTrap();
    else
        EnemyMove();
}

void TrapEnemy::ReleaseTrap() {
    STARTACTION = false;
    trapCounter = kWalksBetweenTraps;
    if (!SamePosition(nextPos, gameObject().position())) {
        // Placed at once: nothing flies.
        if (AudioManager* audio = AudioManager::instance()) audio->BombAudio();
        SetAttackTrigger();
        if (explosion) world().Instantiate(explosion, nextPos);
        if (trapTemplate) world().Instantiate(trapTemplate, nextPos);
    }
    EndTurn();
}

void TrapEnemy::EnemyMove() {
    WalkStep();
}

}  // namespace zarvik
