#pragma once
#include "platform/World.h"
#include "scenes/SceneRefs.h"

namespace zarvik {

// Registers "MainScene" and "LastScene" and the reset of the game-wide static state that every
// scene load runs.
void RegisterScenes(World& w);
// Resets every static of the game (player state, level counts, medal counters).
void ResetGameStatics();
// The refs of the main scene last built (for the front ends, dumps and tests).
const SceneRefs& MainSceneRefs();

}  // namespace zarvik
