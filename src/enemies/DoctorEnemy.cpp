#include "enemies/DoctorEnemy.h"

#include "flow/GameManager.h"
#include "player/PlayerController.h"
#include "ui/AudioManager.h"

namespace zarvik {

void DoctorEnemy::CheckTilesAndAction() {
    StrikeOrPursue(*this);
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
    WalkStep();
}

}  // namespace zarvik
