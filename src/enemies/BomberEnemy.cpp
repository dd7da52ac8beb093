#include "enemies/BomberEnemy.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "platform/World.h"
#include "player/BombScript.h"
#include "ui/AudioManager.h"

namespace zarvik {

namespace {
// A throw needs some distance: a prisoner one or two cells away is never a target.
constexpr size_t kShortestThrow = 3;
}  // namespace

void BomberEnemy::Awake() {
    TurnCharacter::Awake();
    attackDirection.clear();
    cursorOffsets_ = MarkerOffsets(cursors, gameObject().position());
}

void BomberEnemy::Update() {
    TurnCharacter::Update();
    KeepMarkersAround(cursors, cursorOffsets_, gameObject().position());
}

void BomberEnemy::CheckTilesAndAction() {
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
    bool clear = std::all_of(attackDirection.begin(), attackDirection.end(),
                             [&](Cell c) { return Free(c, blockers); });
    if (attackDirection.size() >= kShortestThrow && clear) {
        attackPlayer = true;
        return;
    }
    // Wander, whatever the prisoner does; at the edge a clamped neighbour is its own cell,
    // which it stands on, so it is never free.
    emptyPositions.clear();
    for (Cell c : {leftDir, upDir, rightDir, downDir})
        if (Free(c, blockers)) emptyPositions.push_back(c);
    PickRandom(emptyPositions);
}

void BomberEnemy::Act() {
    if (WillAttack())
        LaunchBomb();
    else
        EnemyMove();
}

void BomberEnemy::LaunchBomb() {
    if (AudioManager* audio = AudioManager::instance()) audio->ReleaseAudio();
    SetAttackTrigger();
    ShowCursors();
    ZK_INVOKE(HideCursors, 1.0f);
    STARTACTION = false;
    Vec3 from = gameObject().position();
    // The bomb is made before the bomber rests, then launched at where the prisoner stood.
    GameObject* bomb =
        bombTemplate ? &world().Instantiate(bombTemplate, {from.x, from.y, 0.0f}) : nullptr;
    if (EnemyLocker* locker = enemyLocker.get()) locker->lockedTurns = 2;
    if (BombScript* script = bomb ? bomb->GetComponent<BombScript>() : nullptr) {
        script->positionToGo = playerPos.ToWorld();
        script->startLaunch = true;
    }
    EndTurn();
}

void BomberEnemy::EnemyMove() {
    WalkStep(playerPos);
}

void BomberEnemy::ShowCursors() {
    LightMarkersOn(cursors, attackDirection);
}

void BomberEnemy::HideCursors() {
    DarkenMarkers(cursors);
}

}  // namespace zarvik
