#include "enemies/DoctorEnemy.h"

#include "flow/GameManager.h"
#include "player/PlayerController.h"
#include "ui/AudioManager.h"

namespace zarvik {

void DoctorEnemy::CheckTilesAndAction() {
    attackPlayer = false;
    ReadPlayerCell(player, playerPos);
    Cell own = OwnCell();
    nextPos = own.ToWorld();
    leftDir = ClampToBoard(own + kLeft);
    upDir = ClampToBoard(own + kUp);
    rightDir = ClampToBoard(own + kRight);
    downDir = ClampToBoard(own + kDown);
    if (leftDir == playerPos || upDir == playerPos || rightDir == playerPos ||
        downDir == playerPos) {
        attackPlayer = true;
        return;
    }
    Pursue(own, playerPos, {leftDir, upDir, rightDir, downDir},
           enemyLayer | wallLayer | alliedLayer);
}

void DoctorEnemy::Act() {
    if (WillAttack())
        EnemyAttack();
    else
        EnemyMove();
}

void DoctorEnemy::EnemyAttack() {
    // The needle sounds on every attack, also on a prisoner who is already held.
    if (AudioManager* audio = AudioManager::instance()) audio->KnifeAudio();
    PlayerController* pc = Prisoner(player);
    if (pc && !pc->LOCKED) {
        if (GameManager* gm = GameManager::instance()) gm->HoldPlayerTurn(3);
        SetAttackTrigger();
    }
    EndTurn();
}

void DoctorEnemy::EnemyMove() {
    WalkStep(playerPos);
}

}  // namespace zarvik
