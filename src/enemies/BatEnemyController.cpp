/*
 * Plays the bat's turn: it notes the prisoner's cell, scans the four neighbour cells, then stuns
 * him or flutters on. The scan fills both the list of cells to walk to and the attack flag, and
 * Act chooses between them through WillAttack. Walls come from the board grid, other characters
 * from cell queries.
 */
#include "enemies/BatEnemyController.h"

#include "board/BoardManager.h"
#include "core/GameFlow.h"
#include "core/LabelCues.h"
#include "core/Layers.h"
#include "core/PrisonerBody.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "enemies/KindSetup.h"
#include "platform/World.h"

namespace zarvik {

namespace {
constexpr int32_t kStunCycles = 1;  // he misses the next turn cycle

// Walls as the board was built: a removed wall reads as empty and stops nobody.
bool WallInGrid(const World& world, const BoardGrid* grid, Cell c) {
    // Without a grid of its own the bat reads the board manager's; with no manager either, no cell
    // counts as a wall.
    if (!grid) {
        BoardManager* bm = BoardManager::In(world);
        grid = bm ? &bm->board : nullptr;
    }
    GameObject* o = grid ? grid->Get(c) : nullptr;
    return o && o->tag == Tags::Wall;
}
}  // namespace

void BatEnemyController::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    enemyMask = LayerSets::enemy;
    alliedMask = LayerSets::allied;
    explosion = *setup.hitEffect;
    cursor = Marker(gameObject(), gameObject().position(), "cursor_hit");
}

void BatEnemyController::MakeAction() {
    // The order matters: CheckTiles compares each neighbour with the playerPos read here.
    CheckPlayerPosition();
    CheckTiles();
}

void BatEnemyController::CheckPlayerPosition() {
    ReadPlayerCell(player, playerPos);
}

void BatEnemyController::CheckTiles() {
    emptyPositions.clear();
    bool inReach = false;
    Cell own = OwnCell();
    const int32_t size = MaxGrid();
    for (Cell step : {kLeft, kUp, kRight, kDown}) {
        Cell c = own + step;
        if (!OnBoard(c, size)) continue;  // off the board: no candidate
        // The mask leaves the prisoner out, so his cell passes this test and can be recognised
        // below.
        if (!Free(c, enemyMask | alliedMask)) continue;
        if (!WallInGrid(world(), wallGrid, c)) emptyPositions.push_back(c);
        // With the bat on (2, 2) and the prisoner on (3, 2), his cell joins emptyPositions and
        // also sets inReach; WillAttack then decides whether the bat strikes or walks.
        if (c == playerPos) inReach = true;
    }
    // The prisoner's cell counts as free, so next to him the bat always reaches its attack.
    PickRandom(emptyPositions);
    attackPlayer = inReach;
}

void BatEnemyController::Act() {
    if (WillAttack())
        EnemyAttack();
    else
        EnemyMove();
}

void BatEnemyController::EnemyAttack() {
    if (SoundCues* audio = Sounds(world())) audio->BatAudio();
    PrisonerBody* pc = Prisoner(player);
    // A prisoner who is already held gets no new hold, effect or marker, but the bat has still
    // sounded and its turn still ends.
    if (pc && !pc->LOCKED) {
        if (explosion) world().Instantiate(explosion, playerPos.ToWorld());
        if (GameFlow* gm = Flow(world())) gm->HoldPlayerTurn(kStunCycles);
        if (LabelCues* l = Labels(world())) l->PrisonerHeld(gameObject(), kStunCycles);
        SetAttackTrigger();
        ShowMarkerAt(cursor, playerPos);
        ZK_INVOKE(HideCursor, 1.0f);
    }
    TurnEnds();
}

void BatEnemyController::EnemyMove() {
    WalkStep();
}

void BatEnemyController::HideCursor() {
    HideMarker(cursor);
}

}  // namespace zarvik
