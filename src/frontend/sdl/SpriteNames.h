#pragma once
#include <string>
#include <vector>

namespace zarvik {

// Every picture name the game's scenes show; each has its pixel art under assets/sprites.
class SpriteNames {
public:
    static const std::vector<std::string>& All();
};

}  // namespace zarvik
