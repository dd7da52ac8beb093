#pragma once
#include "platform/Component.h"
#include "platform/LayerMask.h"
#include "platform/Template.h"

namespace zarvik {

// One blast cell. When it starts it strikes what stands on its cell, once: an enemy is killed
// (medal and 10 points), the prisoner takes a hit, an ally is killed (minus 100 points), a mine
// goes without exploding, a wall is knocked down unless it is the exit monitor. Traps, fog,
// oil, cards and other bombs are left alone. It goes 0.5 s later.
class BombExplosion : public Component {
public:
    // What it strikes; an empty set strikes nothing of that kind.
    LayerMask enemyLayer, wallLayer, minesLayer, playerLayer, alliedLayer;
    Template gunExplosion;  // the hit effect where something is struck

    void Start() override;

    // The main camera's shake.
    static void TiltCamera(const World& world);

private:
    void HitEffect() const;
};

}  // namespace zarvik
