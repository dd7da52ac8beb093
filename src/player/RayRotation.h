#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace zarvik {

// A decorative ray that spins about the view axis, in a direction drawn when it starts.
class RayRotation : public Component {
public:
    float rotationSpeed = 1.0f;
    int32_t rotationVerse = 1;  // -1 or +1

    void Start() override;
    void Update() override;
};

}  // namespace zarvik
