#include "enemies/HazardLayer.h"

#include "core/Layers.h"
#include "core/SoundCues.h"
#include "enemies/KindSetup.h"
#include "hazards/MineScript.h"
#include "platform/World.h"

namespace zarvik {

void HazardLayer::SetUp(const BoardKind& kind, const KindSetup& setup) {
    TurnCharacter::SetUp(kind, setup);
    const bool mines = kind.code == Objects::minesEnemy;
    enemyMask = LayerSets::enemy;
    wallMask = LayerSets::wall;
    hazardMask = mines ? LayerSets::mine : LayerSets::trap;
    alliedMask = LayerSets::allied;
    walksBetween = kind.every;
    // The mine layer throws its mines; the trap layer digs hole traps where it stands to face you.
    throws = mines;
    facesPlayer = !mines;
    hazard = setup.kinds->Of(mines ? Objects::mine : Objects::trap);
    if (!mines) placeEffect = *setup.placeEffect;
}

void HazardLayer::MakeAction() {
    CheckPlayerPosition();
    CheckTiles();
}

void HazardLayer::CheckPlayerPosition() {
    ReadPlayerCell(player, playerPos);
}

void HazardLayer::CheckTiles() {
    // The prisoner's cell is not excluded: a hazard may be laid onto him.
    PickFreeNeighbour(emptyPositions, enemyMask | wallMask | hazardMask | alliedMask);
}

void HazardLayer::Act() {
    if (WillAttack())
        ReleaseHazard();
    else
        EnemyMove();
}

void HazardLayer::Face() {
    if (facesPlayer) FaceColumn(playerPos.x);
}

void HazardLayer::ReleaseHazard() {
    if (throws)
        Throw();
    else
        Dig();
}

void HazardLayer::Throw() {
    if (SoundCues* audio = Sounds(world())) audio->ReleaseAudio();
    SetAttackTrigger();
    STARTACTION = false;
    counter = walksBetween;
    Vec3 here = gameObject().position();
    if (!SamePosition(nextPos, here) && hazard) {
        // The mine is made at the layer's feet and flies to the chosen cell on its own.
        GameObject& mine = world().Instantiate(hazard, {here.x, here.y, 0.0f});
        if (MineScript* script = mine.GetComponent<MineScript>()) {
            script->positionToGo = CellOf(nextPos).ToWorld();
            script->startLaunch = true;
        }
    }
    TurnEnds();
}

void HazardLayer::Dig() {
    STARTACTION = false;
    counter = walksBetween;
    if (!SamePosition(nextPos, gameObject().position())) {
        // Placed at once: nothing flies.
        if (SoundCues* audio = Sounds(world())) audio->BombAudio();
        SetAttackTrigger();
        if (placeEffect) world().Instantiate(placeEffect, nextPos);
        if (hazard) world().Instantiate(hazard, nextPos);
    }
    TurnEnds();
}

void HazardLayer::EnemyMove() {
    WalkStep();
}

}  // namespace zarvik
