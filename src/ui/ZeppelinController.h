#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"
#include "platform/Vec.h"

namespace zarvik {

// One airship: it shows a random phrase on its banner, drifts horizontally away from the side it
// appeared on (mirrored when it came in on the left), and goes after `duration` seconds.
class ZeppelinController : public Component {
  public:
    static constexpr float kMiddleX = 5.0f;  // right of this it flies left, else right

    std::vector<std::string> phrases;
    ComponentRef<TextLabel> banner;
    float speed = 1.0f;      // world units per second
    float duration = 15.0f;  // seconds until it goes

    void Start() override;
    void Update() override;

  private:
    Vec3 position_{};  // where it was created
};

}  // namespace zarvik
