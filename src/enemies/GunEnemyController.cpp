/*
 * Drives an enemy that shoots along a row or column. CheckTilesAndAction aims and either marks an
 * attack or falls back on Pursue; Act then shoots once or walks on by a step. The reach taken in
 * SetUp governs the aim, the number of markers, the sound and the name given with the wound.
 */
#include "enemies/GunEnemyController.h"

#include "core/PrisonerBody.h"
#include "core/SoundCues.h"
#include "enemies/KindSetup.h"
#include "platform/GameObject.h"

namespace zarvik {

void GunEnemyController::Awake() {
    TurnCharacter::Awake();
    TakeCursorPlaces(gameObject().position());
}

void GunEnemyController::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    WatchTheBoard();
    attackDistance = kind.reach;
    cursors = MarkerSet(gameObject(), kind.reach);
}

void GunEnemyController::CheckTilesAndAction() {
    Cell own = OpenWatch(*this);
    // Anything on the line, the prisoner's own cell included, stops the shot.
    bool clear = AimAt(*this, own, playerPos, attackDistance, Blockers());
    // The line is empty when the prisoner is out of reach or off both axes, and an empty line
    // counts as clear, so both tests are needed.
    if (!attackDirection.empty() && clear) {
        attackPlayer = true;
        return;
    }
    Pursue(own, playerPos, Neighbours(), Blockers());
}

void GunEnemyController::Act() {
    if (WillAttack())
        EnemyAttack();
    else
        EnemyMove();
}

void GunEnemyController::EnemyAttack() {
    if (SoundCues* audio = Sounds(world())) {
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
    if (PrisonerBody* pc = Prisoner(player)) {
        pc->ReceiveAttackFromEnemy(KindName());
    }
    // Ended within the same step: left going, the next step would shoot again.
    TurnEnds();
}

const char* GunEnemyController::KindName() const {
    switch (attackDistance) {
        case 3: return "shotgun enemy";
        case 5: return "rifle enemy";
        default: return "gun enemy";
    }
}

void GunEnemyController::EnemyMove() {
    WalkStep();
}

}  // namespace zarvik
