#pragma once
#include "core/Singleton.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The game's sound sources, one operation per sound, and the two sound switches.
class AudioManager : public Component, public Singleton<AudioManager> {
public:
    ComponentRef<AudioSource> musicAudio, ambientAudio, sirenAudio;
    ComponentRef<AudioSource> gun, shotgun, rifle, bat, knife, bomb, door, walk, release, benefit, damage, card;
    bool musicOn = true;
    bool fxOn = true;

    void Awake() override;

    void PlayMusic();
    void StopMusic();
    void GunAudio();
    void ShotGunAudio();
    void RifleAudio();
    void KnifeAudio();
    void BatAudio();
    void BombAudio();
    void WalkAudio();
    void StopWalkAudio();
    void ReleaseAudio();
    void EyeBenefitAudio();
    void DamageAudio();
    void CardAudio();
    void DoorAudio();

    // The switches persist under "MusicOn" and "FxOn" (1 on, 0 off).
    void SetMusicOn(bool on);
    void SetFxOn(bool on);
};

}  // namespace zarvik
