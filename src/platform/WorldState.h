#pragma once

namespace zarvik {

// What a game keeps for the whole of a world beside its objects (the rules' state); the game
// derives its one state type from it, and the world owns it.
class WorldState {
public:
    virtual ~WorldState() = default;
};

}  // namespace zarvik
