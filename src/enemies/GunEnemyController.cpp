#include "enemies/GunEnemyController.h"

#include <algorithm>

#include "player/PlayerController.h"
#include "ui/AudioManager.h"

namespace zarvik {

void GunEnemyController::Awake() {
    TurnCharacter::Awake();
    attackDirection.clear();
    cursorOffsets_ = MarkerOffsets(cursors, gameObject().position());
}

void GunEnemyController::Update() {
    TurnCharacter::Update();
    KeepMarkersAround(cursors, cursorOffsets_, gameObject().position());
}

void GunEnemyController::CheckTilesAndAction() {
    attackPlayer = false;
    ReadPlayerCell(player, playerPos);
    Cell own = OwnCell();
    nextPos = own.ToWorld();
    leftDir = ClampToBoard(own + kLeft);
    upDir = ClampToBoard(own + kUp);
    rightDir = ClampToBoard(own + kRight);
    downDir = ClampToBoard(own + kDown);

    LayerMask blockers = enemyLayer | wallLayer | alliedLayer;
    attackDirection = LineOfFire(own, playerPos, attackDistance);
    // Anything on the line, the prisoner's own cell included, stops the shot.
    bool clear = std::all_of(attackDirection.begin(), attackDirection.end(),
                             [&](Cell c) { return Free(c, blockers); });
    if (!attackDirection.empty() && clear) {
        attackPlayer = true;
        return;
    }
    Pursue(own, playerPos, {leftDir, upDir, rightDir, downDir}, blockers);
}

void GunEnemyController::Act() {
    if (WillAttack())
        EnemyAttack();
    else
        EnemyMove();
}

void GunEnemyController::EnemyAttack() {
    if (AudioManager* audio = AudioManager::instance()) {
        switch (attackDistance) {
            case 2:
                audio->GunAudio();
                break;
            case 3:
                audio->ShotGunAudio();
                break;
            case 5:
                audio->RifleAudio();
                break;
            default:
                break;
        }
    }
    SetAttackTrigger();
    ShowCursors();
    ZK_INVOKE(HideCursors, 1.0f);
    if (PlayerController* pc = Prisoner(player)) {
        PlayerController::lastHitBy = KindName();
        pc->ReceiveAttackFromEnemy();
    }
    EndTurn();
}

const char* GunEnemyController::KindName() const {
    switch (attackDistance) {
        case 3: return "shotgun enemy";
        case 5: return "rifle enemy";
        default: return "gun enemy";
    }
}

void GunEnemyController::EnemyMove() {
    WalkStep(playerPos);
}

void GunEnemyController::ShowCursors() {
    LightMarkersOn(cursors, attackDirection);
}

void GunEnemyController::HideCursors() {
    DarkenMarkers(cursors);
}

}  // namespace zarvik
