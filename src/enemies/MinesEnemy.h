#pragma once
#include <cstdint>
#include <vector>

#include "enemies/TurnCharacter.h"
#include "platform/Template.h"

namespace zarvik {

// The mine layer never attacks: it sends a mine onto a random free neighbour cell, then walks
// six times before the next one. It pays no heed to the prisoner's invisibility and never
// turns to face him.
class MinesEnemy : public TurnCharacter {
  public:
    ObjectRef player;
    Cell playerPos{};
    std::vector<Cell> emptyPositions;
    LayerMask enemyMask, wallMask, minesMask, alliedMask;
    int32_t mineCounter = 0;  // walks still to go before the next mine
    Template mineTemplate;

    void MakeAction();
    void CheckPlayerPosition();
    void CheckTiles();
    void ReleaseMine();
    void EnemyMove();

  protected:
    void Decide() override { MakeAction(); }
    void Act() override;
    void Face() override {}  // the mine layer never turns
    void OnWalkEnded() override { mineCounter -= 1; }
    // With its counter run down it releases a mine onto the chosen cell instead of walking.
    bool WillAttack() const override { return mineCounter == 0; }
    std::vector<Cell> AttackCells() const override { return HazardCells(); }
    Cell WalkGuard() const override { return playerPos; }
};

}  // namespace zarvik
