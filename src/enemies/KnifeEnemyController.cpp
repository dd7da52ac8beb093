/*
 * Runs a melee turn: StrikeOrPursue decides between a stab and a step, and Act carries it out. The
 * stab finishes within one call, while a walk may take many.
 */
#include "enemies/KnifeEnemyController.h"

#include "core/PrisonerBody.h"
#include "core/SoundCues.h"
#include "platform/GameObject.h"

namespace zarvik {

void KnifeEnemyController::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    WatchTheBoard();
    cursor = Marker(gameObject(), gameObject().position(), "cursor_hit");
}

void KnifeEnemyController::CheckTilesAndAction() {
    StrikeOrPursue(*this);
}

void KnifeEnemyController::Act() {
    if (WillAttack())
        EnemyAttack();
    else
        EnemyMove();
}

void KnifeEnemyController::EnemyAttack() {
    if (SoundCues* audio = Sounds(world())) audio->KnifeAudio();
    if (PrisonerBody* pc = Prisoner(player)) {
        pc->ReceiveAttackFromEnemy("knife enemy");
    }
    SetAttackTrigger();
    // The marker was made hidden at the character's own place, so each stab moves it to the
    // prisoner's cell first.
    ShowMarkerAt(cursor, playerPos);
    ZK_INVOKE(HideCursor, 1.0f);
    TurnEnds();
}

void KnifeEnemyController::EnemyMove() {
    WalkStep();
}

void KnifeEnemyController::HideCursor() {
    HideMarker(cursor);
}

}  // namespace zarvik
