#include "enemies/KnifeEnemyController.h"

#include "player/PlayerController.h"
#include "ui/AudioManager.h"

namespace zarvik {

void KnifeEnemyController::CheckTilesAndAction() {
    attackPlayer = false;
    ReadPlayerCell(player, playerPos);
    Cell own = OwnCell();
    nextPos = own.ToWorld();  // until a move is chosen it stays where it is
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

void KnifeEnemyController::Act() {
    if (WillAttack())
        EnemyAttack();
    else
        EnemyMove();
}

void KnifeEnemyController::EnemyAttack() {
    if (AudioManager* audio = AudioManager::instance()) audio->KnifeAudio();
    if (PlayerController* pc = Prisoner(player)) {
        PlayerController::lastHitBy = "knife enemy";
        pc->ReceiveAttackFromEnemy();
    }
    SetAttackTrigger();
    ShowMarkerAt(cursor, playerPos);
    ZK_INVOKE(HideCursor, 1.0f);
    EndTurn();
}

void KnifeEnemyController::EnemyMove() {
    WalkStep(playerPos);
}

void KnifeEnemyController::HideCursor() {
    HideMarker(cursor);
}

}  // namespace zarvik
