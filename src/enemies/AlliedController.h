#pragma once
#include <vector>

#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"
#include "platform/Template.h"

namespace zarvik {

// An enemy turned by the syringe. It takes its turn after every enemy, wanders like the bat
// and stuns an enemy standing next to it for two of that enemy's turns. It never harms the
// prisoner and never walks onto him.
class AlliedController : public TurnCharacter {
  public:
    ObjectRef enemy;  // the target of the last turn that had one
    Cell enemyPos{};  // its cell; kept when no enemy is near, (0, 0) before the first
    std::vector<Cell> emptyPositions;
    bool attackEnemy = false;
    LayerMask enemyMask, playerMask, wallMask;
    Template explosion;  // the hit effect on the target's cell
    ObjectRef cursor;    // shown on the target's cell at a hit

    void SetUp(const BoardKind& kind, const KindSetup& setup);
    void MakeAction();
    void AlliedAttack();
    void AlliedMove();
    void HideCursor();

  protected:
    void Decide() override { MakeAction(); }
    void Act() override;
    void Face() override { FaceColumn(enemyPos.x); }
    // The prisoner's invisibility plays no part.
    bool WillAttack() const override { return attackEnemy; }
    std::vector<Cell> AttackCells() const override { return {enemyPos}; }
    Cell WalkGuard() const override { return enemyPos; }
};

template <>
struct KindCode<Objects::allied> {
    using type = AlliedController;
};

}  // namespace zarvik
