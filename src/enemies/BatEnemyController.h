#pragma once
#include <vector>

#include "core/BoardGrid.h"
#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"
#include "platform/Template.h"

namespace zarvik {

// The bat flutters to a random free neighbour cell each turn and stuns the prisoner standing
// next to it: he misses his next turn cycle. It sees walls through the board grid, not by a
// cell query.
class BatEnemyController : public TurnCharacter {
  public:
    ObjectRef player;
    Cell playerPos{};
    std::vector<Cell> emptyPositions;
    bool attackPlayer = false;
    LayerMask enemyMask, alliedMask;
    Template explosion;  // the hit effect on the prisoner's cell
    ObjectRef cursor;    // shown on the prisoner's cell at a hit
    // The grid the walls are read from; none: the board manager's. A copy of the board (the
    // threat preview's) brings its own.
    const BoardGrid* wallGrid = nullptr;

    void SetUp(const BoardKind& kind, const KindSetup& setup);
    void MakeAction();
    void CheckPlayerPosition();
    void CheckTiles();
    void EnemyAttack();
    void EnemyMove();
    void HideCursor();

  protected:
    void Decide() override { MakeAction(); }
    void Act() override;
    void Face() override { FaceColumn(playerPos.x); }
    // Next to an invisible prisoner the bat wanders instead, never onto his cell.
    bool WillAttack() const override { return attackPlayer && !PrisonerInvisible(); }
    std::vector<Cell> AttackCells() const override { return {playerPos}; }
    Cell WalkGuard() const override { return playerPos; }
};

template <>
struct KindCode<Objects::batEnemy> {
    using type = BatEnemyController;
};

}  // namespace zarvik
