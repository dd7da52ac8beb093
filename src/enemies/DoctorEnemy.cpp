#include "enemies/DoctorEnemy.h"

#include "core/GameFlow.h"
#include "core/LabelCues.h"
#include "core/PrisonerBody.h"
#include "core/SoundCues.h"

namespace zarvik {

namespace {
constexpr int32_t kSedatedCycles = 3;  // he misses the next three turn cycles
}  // namespace

void DoctorEnemy::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    WatchTheBoard();
}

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
    if (SoundCues* audio = Sounds(world())) audio->KnifeAudio();
    PrisonerBody* pc = Prisoner(player);
    if (pc && !pc->LOCKED) {
        if (GameFlow* gm = Flow(world())) gm->HoldPlayerTurn(kSedatedCycles);
        if (LabelCues* l = Labels(world())) l->PrisonerHeld(gameObject(), kSedatedCycles);
        SetAttackTrigger();
    }
    TurnEnds();
}

void DoctorEnemy::EnemyMove() {
    WalkStep();
}

}  // namespace zarvik
