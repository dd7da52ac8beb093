#include "enemies/BomberEnemy.h"

#include "core/SoundCues.h"
#include "enemies/KindSetup.h"
#include "hazards/BombScript.h"
#include "platform/World.h"

namespace zarvik {

void BomberEnemy::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    WatchTheBoard();
    attackDistance = kind.reach;
    shortestThrow = kind.nearest;
    cursors = MarkerSet(gameObject(), kind.reach);
    bombTemplate = setup.kinds->Of(Objects::bomb);
}

void BomberEnemy::Awake() {
    TurnCharacter::Awake();
    TakeCursorPlaces(gameObject().position());
}

void BomberEnemy::CheckTilesAndAction() {
    // The line of fire is built exactly as the gun enemy's, but a throw needs some distance.
    Cell own = OpenWatch(*this);
    bool clear = AimAt(*this, own, playerPos, attackDistance, Blockers());
    if (attackDirection.size() >= static_cast<size_t>(shortestThrow) && clear) {
        attackPlayer = true;
        return;
    }
    // Wander, whatever the prisoner does; at the edge a clamped neighbour is its own cell,
    // which it stands on, so it is never free.
    emptyPositions.clear();
    for (Cell c : Neighbours())
        if (Free(c, Blockers())) emptyPositions.push_back(c);
    PickRandom(emptyPositions);
}

void BomberEnemy::Act() {
    if (WillAttack())
        LaunchBomb();
    else
        EnemyMove();
}

void BomberEnemy::LaunchBomb() {
    if (SoundCues* audio = Sounds(world())) audio->ReleaseAudio();
    SetAttackTrigger();
    ShowCursors();
    ZK_INVOKE(HideCursors, 1.0f);
    STARTACTION = false;
    Vec3 from = gameObject().position();
    // The bomb is made before the bomber rests, then launched at where the prisoner stood.
    GameObject* bomb =
        bombTemplate ? &world().Instantiate(bombTemplate, {from.x, from.y, 0.0f}) : nullptr;
    if (EnemyLocker* locker = enemyLocker.get()) locker->Lock(2);
    if (BombScript* script = bomb ? bomb->GetComponent<BombScript>() : nullptr) {
        script->positionToGo = playerPos.ToWorld();
        script->startLaunch = true;
    }
    TurnEnds();
}

void BomberEnemy::EnemyMove() {
    WalkStep();
}

}  // namespace zarvik
