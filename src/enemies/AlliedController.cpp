/*
 * Plays an ally's turn from one scan of its four neighbour cells. MakeAction stores the target and
 * the free cells, and Act then strikes or walks by what was stored, so the scan has to come first.
 * A strike stuns the target through its EnemyLocker.
 */
#include "enemies/AlliedController.h"

#include "core/Layers.h"
#include "core/SoundCues.h"
#include "enemies/KindSetup.h"
#include "platform/World.h"

namespace zarvik {

void AlliedController::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    enemyMask = LayerSets::enemy;
    playerMask = LayerSets::player;
    wallMask = LayerSets::wall;
    explosion = *setup.hitEffect;
    cursor = Marker(gameObject(), gameObject().position(), "cursor_hit");
}

void AlliedController::MakeAction() {
    emptyPositions.clear();
    bool found = false;
    Cell own = OwnCell();
    const int32_t size = MaxGrid();
    for (Cell step : {kLeft, kUp, kRight, kDown}) {
        Cell c = own + step;
        if (!OnBoard(c, size)) continue;
        GameObject* foe = At(c, enemyMask);
        if (!foe && Free(c, playerMask) && Free(c, wallMask)) emptyPositions.push_back(c);
        if (foe) {
            // The last one met in the order left, up, right, down is the target.
            enemy = ObjectRef(foe);
            // With foes to the left and below, the left one is stored first and then replaced by
            // the one below.
            enemyPos = c;
            found = true;
        }
    }
    // Boxed in, it does nothing this turn, even with an enemy next to it.
    PickRandom(emptyPositions);
    // Written on every scan, while enemy and enemyPos may still hold an older target: only this
    // flag tells whether they are current.
    attackEnemy = found;
}

void AlliedController::Act() {
    if (WillAttack())
        AlliedAttack();
    else
        AlliedMove();
}

void AlliedController::AlliedAttack() {
    if (SoundCues* audio = Sounds(world())) audio->BatAudio();
    SetAttackTrigger();
    if (explosion) world().Instantiate(explosion, enemyPos.ToWorld());
    if (GameObject* target = enemy.get())
        if (EnemyLocker* locker = target->GetComponent<EnemyLocker>()) locker->AddLock();
    ShowMarkerAt(cursor, enemyPos);
    // The turn does not wait for the marker: TurnEnds follows at once.
    ZK_INVOKE(HideCursor, 1.0f);
    TurnEnds();
}

void AlliedController::AlliedMove() {
    WalkStep();
}

void AlliedController::HideCursor() {
    HideMarker(cursor);
}

}  // namespace zarvik
