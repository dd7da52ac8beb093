#pragma once
#include <cstdint>
#include <vector>

#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"
#include "platform/Template.h"

namespace zarvik {

// The mine layer and the trap layer: they never attack. On its first turn, and again once it
// has walked `walksBetween` times, a layer lays its hazard on a random free neighbour cell
// instead of walking: the mine layer throws a mine there (made at its feet, it flies), the trap
// layer digs a trap in place. Neither pays heed to the prisoner's invisibility; the trap layer
// turns to face his column, the mine layer never turns.
class HazardLayer : public TurnCharacter {
public:
    ObjectRef player;
    Cell playerPos{};
    std::vector<Cell> emptyPositions;
    LayerMask enemyMask, wallMask, hazardMask, alliedMask;  // hazardMask: the cells holding its hazard
    int32_t counter = 0;                                    // walks still to go before the next hazard
    int32_t walksBetween = 0;                               // its kind's: 6 for the mine layer, 10 for the trap layer
    bool throws = false;       // the mine layer's way; else the hazard is dug where it goes
    bool facesPlayer = false;  // turns to face the prisoner's column
    Template hazard;           // the mine or the trap
    Template placeEffect;      // the puff where a dug hazard is placed

    void SetUp(const BoardKind& kind, const KindSetup& setup);
    void MakeAction();
    void CheckPlayerPosition();
    void CheckTiles();
    void ReleaseHazard();
    void EnemyMove();

protected:
    void Decide() override { MakeAction(); }
    void Act() override;
    void Face() override;
    void OnWalkEnded() override { counter -= 1; }
    // With its counter run down it lays its hazard onto the chosen cell instead of walking.
    bool WillAttack() const override { return counter == 0; }
    std::vector<Cell> AttackCells() const override { return HazardCells(); }
    Cell WalkGuard() const override { return playerPos; }

private:
    void Throw();
    void Dig();
};

// The mine layer and the trap layer: one controller, their hazard and how they lay it.
template <>
struct KindCode<Objects::minesEnemy> {
    using type = HazardLayer;
};
template <>
struct KindCode<Objects::trapEnemy> {
    using type = HazardLayer;
};

}  // namespace zarvik
