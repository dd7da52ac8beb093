/*
 * Reaches the GameState a world holds, the current world's by default.
 */
#include "core/GameState.h"

#include "platform/World.h"

namespace zarvik {

GameState& State(World& world) {
    return world.state<GameState>();
}

GameState& State() {
    return State(World::current());
}

}  // namespace zarvik
