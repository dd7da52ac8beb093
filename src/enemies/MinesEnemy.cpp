#include "enemies/MinesEnemy.h"

#include "platform/World.h"
#include "player/MineScript.h"
#include "ui/AudioManager.h"

namespace zarvik {

namespace {
constexpr int32_t kWalksBetweenMines = 6;
}  // namespace

void MinesEnemy::MakeAction() {
    CheckPlayerPosition();
    CheckTiles();
}

void MinesEnemy::CheckPlayerPosition() {
    ReadPlayerCell(player, playerPos);
}

void MinesEnemy::CheckTiles() {
    // The prisoner's cell is not excluded: a mine may be sent onto him.
    PickFreeNeighbour(emptyPositions, enemyMask | wallMask | minesMask | alliedMask);
}

void MinesEnemy::Act() {
    if (WillAttack())
        ReleaseMine();
    else
        EnemyMove();
}

void MinesEnemy::ReleaseMine() {
    if (AudioManager* audio = AudioManager::instance()) audio->ReleaseAudio();
    SetAttackTrigger();
    STARTACTION = false;
    mineCounter = kWalksBetweenMines;
    Vec3 here = gameObject().position();
    if (!SamePosition(nextPos, here) && mineTemplate) {
        // The mine is made at the layer's feet and flies to the chosen cell on its own.
        GameObject& mine = world().Instantiate(mineTemplate, {here.x, here.y, 0.0f});
        if (MineScript* script = mine.GetComponent<MineScript>()) {
            script->positionToGo = CellOf(nextPos).ToWorld();
            script->startLaunch = true;
        }
    }
    EndTurn();
}

void MinesEnemy::EnemyMove() {
    WalkStep();
}

}  // namespace zarvik
