#pragma once
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SoundClip.h"

namespace zarvik {

// The ending, "LastScene": the camera tilts as the bomb goes off, then the ending music plays;
// the restart button unlocks the endless mode and goes back to "MainScene" with no game to
// continue.
class LastSceneController : public Component {
  public:
    ComponentRef<AudioSource> planeSource;  // the bomb's sound, then the music
    SoundClip bombClip;
    SoundClip music;
    ObjectRef bomb;  // hidden until the camera tilts
    ComponentRef<Button> restartButton;

    void Start() override;

    // Called by the ending's animation when the bomb is to be shown.
    void CameraTilt();
    void PlayMusic();
    void RestartGameAndUnlockInfinite();
};

}  // namespace zarvik
