#pragma once
#include <cstdint>
#include <vector>

#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"
#include "platform/GameObject.h"
#include "platform/Template.h"

namespace zarvik {

// The bomber keeps its distance: it throws a bomb at the prisoner's cell when he stands in
// its row or column 3 to `attackDistance` cells away with a clear line, then rests two turns;
// otherwise it wanders to a random free neighbour cell.
class BomberEnemy : public TurnCharacter,
                    public TurnCharacter::ClampedWatch,
                    public TurnCharacter::LineOfFireCursors {
  public:
    std::vector<Cell> emptyPositions;
    int32_t attackDistance = 4;  // the longest throw
    int32_t shortestThrow = 3;   // a prisoner nearer than this is never a target
    Template bombTemplate;

    void Awake() override;
    void SetUp(const BoardKind& kind, const KindSetup& setup);

    void CheckTilesAndAction();
    void LaunchBomb();
    void EnemyMove();
    int32_t LookRange() const override { return attackDistance > 1 ? attackDistance : 1; }

  protected:
    void Decide() override { CheckTilesAndAction(); }
    void Act() override;
    void Face() override { FaceColumn(playerPos.x); }
    void KeepAround() override { KeepCursorsAround(gameObject().position()); }
    // An invisible prisoner is not attacked; nextPos is then the own cell and the turn ends.
    bool WillAttack() const override { return attackPlayer && !PrisonerInvisible(); }
    // The bomb lands on the cell where the prisoner stood.
    std::vector<Cell> AttackCells() const override { return {playerPos}; }
    Cell WalkGuard() const override { return playerPos; }
};

template <>
struct KindCode<Objects::bomberEnemy> {
    using type = BomberEnemy;
};

}  // namespace zarvik
