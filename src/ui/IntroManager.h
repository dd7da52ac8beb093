#pragma once
#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The intro panel over the main scene: shown on every start until the player closes it once
// (the preference key "Intro"), never again after that. The one of its world is asked every
// frame whether it shows.
class IntroManager : public Component, public Singleton<IntroManager> {
public:
    static constexpr const char* kIntroKey = "Intro";

    ComponentRef<Button> closeBtn;

    void Awake() override;
    void Start() override;
    void CloseIntro();
};

}  // namespace zarvik
