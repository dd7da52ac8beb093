#pragma once
#include <cstdint>

#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"
#include "platform/GameObject.h"

namespace zarvik {

// The gun, shotgun and rifle enemies: they shoot the prisoner along a row or a column within
// `attackDistance` cells when nothing stands in between, and otherwise pursue him like the
// knife enemy. The three differ only in `attackDistance` (2, 3, 5), which also picks the sound.
class GunEnemyController : public TurnCharacter,
                           public TurnCharacter::ClampedWatch,
                           public TurnCharacter::LineOfFireCursors {
  public:
    int32_t attackDistance = 2;

    void Awake() override;
    void SetUp(const BoardKind& kind, const KindSetup& setup);

    void CheckTilesAndAction();
    void EnemyAttack();
    void EnemyMove();
    // "gun enemy", "shotgun enemy" or "rifle enemy", told apart by the reach as the saved game does.
    const char* KindName() const;
    int32_t LookRange() const override { return attackDistance > 1 ? attackDistance : 1; }

  protected:
    void Decide() override { CheckTilesAndAction(); }
    void Act() override;
    void Face() override { FaceColumn(playerPos.x); }
    void KeepAround() override { KeepCursorsAround(gameObject().position()); }
    // An invisible prisoner is not attacked; nextPos is then the own cell and the turn ends.
    bool WillAttack() const override { return attackPlayer && !PrisonerInvisible(); }
    std::vector<Cell> AttackCells() const override { return attackDirection; }
    Cell WalkGuard() const override { return playerPos; }
};

// The gun, the shotgun and the rifle: one controller, their kind's reach.
template <>
struct KindCode<Objects::gunEnemy> {
    using type = GunEnemyController;
};
template <>
struct KindCode<Objects::shotGunEnemy> {
    using type = GunEnemyController;
};
template <>
struct KindCode<Objects::rifleEnemy> {
    using type = GunEnemyController;
};

}  // namespace zarvik
