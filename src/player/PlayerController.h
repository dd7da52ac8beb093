#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CardKinds.h"
#include "core/Cell.h"
#include "core/GameState.h"
#include "core/PrisonerActions.h"
#include "core/PrisonerBody.h"
#include "core/TurnTaker.h"
#include "platform/Animator.h"
#include "platform/ComponentRef.h"
#include "platform/Followers.h"
#include "platform/Input.h"
#include "platform/LayerMask.h"
#include "platform/ParticleEffect.h"
#include "platform/Template.h"
#include "platform/Vec.h"

namespace zarvik {

class CardController;

// The prisoner. Lets him aim an action with one finger gesture while it is his turn, and runs
// the chosen action frame by frame until it ends his turn through EndAction.
//
// Every frame: his markers kept around him, the invisibility cloak, the stun stars. In each
// frame of his turn, after them: (alive, with stamina, not paused, no action running) the aiming
// step, then one step of the running action.
class PlayerController : public TurnTaker, public PrisonerBody, public PrisonerActions {
public:
    // The prisoner's game-wide state (lives, stamina, the aimed action...) is the world's:
    // State(world()).prisoner.

    // Ends the running action: charges and spends the selected card, clears the aim and stops
    // the steps; his turn is over with this frame's step.
    void EndAction();

    // --- Instance state ---------------------------------------------------------------------
    int32_t gridLength = 10;

    // Configuration, set on the prisoner's template.
    LayerMask gridLayer, enemyLayer, wallLayer, oilLayer, mineLayer, trapLayer, alliedLayer;
    float multiplyTouchFactor = 1.0f;  // cells per world unit of finger travel
    float playerSpeed = 4.0f;          // cells per second
    std::vector<ObjectRef> cursors;    // aim markers on his row and column
    std::vector<ObjectRef> jumpGrid;   // jump landing markers on the square around him
    Template enemyExplosion, shovelExplosion;
    Template bombTemplate, mineTemplate, trapTemplate, syringeEffect, allyTemplate;
    ObjectRef invisibleTovel;  // shown while he is invisible
    ObjectRef eyeCardFog;      // switched on by every supply benefit; goes off by itself
    ComponentRef<ParticleEffect> starsParticles;  // stun stars
    ComponentRef<ParticleEffect> hitParticles;    // a hit that costs a life
    ComponentRef<Animator> animator;              // the body: "Run", "Die", "Surrend"

    // The gesture and the path.
    Touch touch{};
    Vec2 touchStartPos{};
    bool gridHitted = false;
    Cell horMax{}, horMin{}, vertMax{}, vertMin{};
    std::vector<Cell> positionsToNext;
    int32_t positionIndex = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // He holds the turn and may aim: alive, with stamina, not paused, no action running.
    bool MayAim() const;

    // One hit from `by` (kept for the run history): the shield takes it if it is up, else a life.
    void ReceiveAttackFromEnemy(const std::string& by) override;
    void Die();
    void Surrend();

    // Aiming (run from the aiming step).
    CardSubject CheckActionCard();
    void CheckInput();
    void RenderDirection(int cardDistance);
    void CheckWallAndEnemiesBound(int maxDistance);
    void ResetInput();
    void CreatePositionsPathAndAction();
    // The path of an action from one cell to another on its row or column, nearest cell first.
    static std::vector<Cell> PathCells(Cell from, Cell to);

    // Walking.
    void WalkAction() override;
    void CheckWhatIsBehindAndNext();
    // A trap or a mine on the cell ends a walk there.
    bool StopsWalkOn(Cell c) const;

    // Weapons and the jump.
    void StabEnemy() override;
    void UseBaton() override;
    void ShootEnemy() override;
    void LaunchMine() override { LaunchBombOrMine(mineTemplate); }
    void LaunchBomb() override { LaunchBombOrMine(bombTemplate); }
    void LaunchBombOrMine(const Template& t);
    void JumpAction(int cardBound);

    // Supplies.
    void MakeInvisible() override;
    void AddLifes() override;
    void AddStamina() override;
    void AddShield() override;
    void UseSyringe() override;
    void UseShovel() override;

    // The cells a jump of this reach may land on from his cell, x by x, y upward within x.
    std::vector<Cell> JumpLandingCells(Cell s, int cardBound) const;

protected:
    bool EveryFrame() override;
    TurnStep StepTurn() override;

private:
    void RunActionStep();
    // The sound the aimed card's action makes as it acts.
    void ActionSound();
    void KeepChildrenWithPlayer(bool mayAim);
    // The benefit half of a supply card: true once per action, in its first frame.
    bool GrantBenefitOnce();
    void SetRun(bool on);
    Cell PlayerCell() const;
    void CreateEffect(const Template& t, Vec3 at) const;
    GameObject* EnemyOrAllyOn(Cell c) const;
    static void ShowMarker(const ObjectRef& marker, bool show);

    void CollectFollowers(const GameObject& o);

    // Every object under him, kept where it sits relative to him.
    Followers followers_;
    bool actionEnded_ = false;  // EndAction ran in this turn: the step says it is over
    // The cell the finger's slide asks for along the aim's direction, before walls, characters
    // and the reach cut it short; none until the slide has a direction. Only told, never acted on.
    std::optional<Cell> wanted_;
};

}  // namespace zarvik
