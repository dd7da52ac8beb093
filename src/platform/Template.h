#pragma once
#include <functional>
#include <string>

namespace zarvik {

class GameObject;

// A prepared object: creation copies it by running its builder on a fresh object, which sets
// the name, tag, layer, collider, components and their settings.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace zarvik
