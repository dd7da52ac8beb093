#pragma once
#include "platform/World.h"
#include "scenes/SceneRefs.h"

namespace zarvik {

// Registers "MainScene" and "LastScene".
void RegisterScenes(World& w);
// The refs of the main scene last built (for the front ends, dumps and tests).
const SceneRefs& MainSceneRefs();

}  // namespace zarvik
