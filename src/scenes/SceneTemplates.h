#pragma once
#include "platform/Template.h"

namespace zarvik {

// Every template of the main scene, as a scene editor would hold them. All are filled before
// the first object is created, so a template may create objects from another one.
struct SceneTemplates {
    // Board
    Template wall, tvWall, oilStain, cardAppearance;
    // Cards
    Template weaponCard, eyeCard;
    // Prisoner and his effects
    Template prisoner, enemyExplosion, shovelExplosion, syringeEffect, muzzleFlash;
    // Characters
    Template batEnemy, trapEnemy, doctorEnemy, knifeEnemy, gunEnemy, shotGunEnemy, rifleEnemy, bomberEnemy,
        minesEnemy, ally;
    // Hazards
    Template trap, fogTrap, mine, bomb, bombExplosion, gunExplosion, hitEffect, bloodEffect, trapPlaceEffect;
    // Ambience
    Template zeppelin;
};

// The templates of the scene being played.
SceneTemplates& Templates();

}  // namespace zarvik
