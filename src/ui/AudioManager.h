#pragma once
#include "core/Singleton.h"
#include "core/SoundCues.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The game's sound sources, one operation per sound (the SoundCues the rules play them by), and
// the two sound switches.
class AudioManager : public Component, public Singleton<AudioManager>, public SoundCues {
public:
    ComponentRef<AudioSource> musicAudio, ambientAudio, sirenAudio;
    ComponentRef<AudioSource> gun, shotgun, rifle, bat, knife, bomb, door, walk, release, benefit, damage, card;
    bool musicOn = true;
    bool fxOn = true;

    void Awake() override;

    void PlayMusic() override;
    void StopMusic() override;
    void GunAudio() override;
    void ShotGunAudio() override;
    void RifleAudio() override;
    void KnifeAudio() override;
    void BatAudio() override;
    void BombAudio() override;
    void WalkAudio() override;
    void StopWalkAudio() override;
    void ReleaseAudio() override;
    void EyeBenefitAudio() override;
    void DamageAudio() override;
    void CardAudio() override;
    void DoorAudio() override;

    // The switches persist under "MusicOn" and "FxOn" (1 on, 0 off).
    void SetMusicOn(bool on);
    void SetFxOn(bool on);
};

}  // namespace zarvik
