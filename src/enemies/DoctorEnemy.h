#pragma once
#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"

namespace zarvik {

// The doctor: pursues the prisoner like the knife enemy and, when he stands next to it,
// sedates him: he misses his next three turn cycles.
class DoctorEnemy : public TurnCharacter, public TurnCharacter::ClampedWatch {
  public:
      void SetUp(const BoardKind& kind, const KindSetup& setup);
      void CheckTilesAndAction();
      void EnemyAttack();
      void EnemyMove();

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
struct KindCode<Objects::doctorEnemy> {
    using type = DoctorEnemy;
};

}  // namespace zarvik
