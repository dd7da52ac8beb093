#pragma once
#include <cstdint>
#include <vector>

#include "enemies/TurnCharacter.h"
#include "platform/Template.h"

namespace zarvik {

// The trap layer never attacks: it digs a trap on a random free neighbour cell, then walks ten
// times before the next one. It pays no heed to the prisoner's invisibility.
class TrapEnemy : public TurnCharacter {
  public:
    ObjectRef player;
    Cell playerPos{};
    std::vector<Cell> emptyPositions;
    LayerMask enemyMask, wallMask, trapMask, alliedMask;
    int32_t trapCounter = 0;  // walks still to go before the next trap
    Template trapTemplate;
    Template explosion;  // the puff where a trap is placed

    void MakeAction();
    void CheckPlayerPosition();
    void CheckTiles();
    void ReleaseTrap();
    void EnemyMove();

  protected:
    void Decide() override { MakeAction(); }
    void Act() override;
    void Face() override { FaceColumn(playerPos.x); }
    void OnWalkEnded() override { trapCounter -= 1; }
    // With its counter run down it places a trap on the chosen cell instead of walking.
    bool WillAttack() const override { return trapCounter == 0; }
    std::vector<Cell> AttackCells() const override { return HazardCells(); }
    Cell WalkGuard() const override { return playerPos; }
};

}  // namespace zarvik
