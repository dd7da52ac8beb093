#pragma once
#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"

namespace zarvik {

// The knife enemy: walks toward the prisoner one cell a turn and stabs him when he stands on
// one of its four neighbour cells.
class KnifeEnemyController : public TurnCharacter, public TurnCharacter::ClampedWatch {
  public:
    ObjectRef cursor;  // shown on the prisoner's cell at a stab

    void SetUp(const BoardKind& kind, const KindSetup& setup);
    void CheckTilesAndAction();
    void EnemyAttack();
    void EnemyMove();
    void HideCursor();

  protected:
    void Decide() override { CheckTilesAndAction(); }
    void Act() override;
    void Face() override { FaceColumn(playerPos.x); }
    // An invisible prisoner is not attacked; nextPos is then the own cell and the turn ends.
    bool WillAttack() const override { return attackPlayer && !PrisonerInvisible(); }
    std::vector<Cell> AttackCells() const override { return {playerPos}; }
    Cell WalkGuard() const override { return playerPos; }
};

template <>
struct KindCode<Objects::knifeEnemy> {
    using type = KnifeEnemyController;
};

}  // namespace zarvik
