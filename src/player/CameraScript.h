#pragma once
#include "platform/Component.h"

namespace zarvik {

// The main camera's particle burst, played on request (bound to the camera's own animation).
class CameraScript : public Component {
public:
    void PlayParticles();
};

}  // namespace zarvik
