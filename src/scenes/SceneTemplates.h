#pragma once
#include "core/BoardKinds.h"
#include "platform/Template.h"

namespace zarvik {

// Every template of the main scene, as a scene editor would hold them: the board's kinds (one
// per row of the kinds table) and the effects. All are filled before the first object is
// created, so a template may create objects from another one.
struct SceneTemplates : KindTemplates {
    Template cardAppearance;
    // The prisoner's effects
    Template enemyExplosion, shovelExplosion, syringeEffect, muzzleFlash;
    // The hazards' effects
    Template bombExplosion, gunExplosion, hitEffect, bloodEffect, trapPlaceEffect;
    // Ambience
    Template zeppelin;
};

// The templates of the scene being played.
SceneTemplates& Templates();

}  // namespace zarvik
