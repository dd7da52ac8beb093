#pragma once
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"
#include "platform/Template.h"
#include "platform/Vec.h"

namespace zarvik {

// The prisoner's body: turns toward the target, shows the weapon of the selected card in his
// hand, takes the aiming pose and fires the muzzle flash once per weapon gesture.
class BodyController : public Component {
public:
    ComponentRef<SpriteRenderer> gunRend;  // the weapon in his hand (its picture the card table's)
    Template gunExplosion;  // the muzzle flash
    // Where the flash appears, from the body's centre as he faces right (mirrored when he
    // faces left).
    Vec3 gunExplosionPos{};
    // Where the weapon sits, from the body's centre as he faces right.
    Vec3 gunHoldOffset{};

    void Start() override;
    void Update() override;

    // The weapon picture for an action ("" for every action without a weapon).
    std::string WeaponSprite() const;

private:
    ComponentRef<Animator> animator_;
};

}  // namespace zarvik
