#pragma once

namespace zarvik {

// What the prisoner does with a card, one frame of it: the actions the card table names
// (core/CardTable.h), which player/PlayerController runs. Each ends his action (and so his turn)
// when it is done; a walk takes as many frames as its cells.
class PrisonerActions {
public:
    virtual void StabEnemy() = 0;
    virtual void UseBaton() = 0;
    virtual void ShootEnemy() = 0;
    virtual void LaunchMine() = 0;
    virtual void LaunchBomb() = 0;
    virtual void MakeInvisible() = 0;
    virtual void AddLifes() = 0;
    virtual void AddStamina() = 0;
    virtual void AddShield() = 0;
    virtual void UseSyringe() = 0;
    virtual void UseShovel() = 0;
    virtual void WalkAction() = 0;

protected:
    ~PrisonerActions() = default;
};

}  // namespace zarvik
