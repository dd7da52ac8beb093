#pragma once
#include "core/GameState.h"

namespace zarvik {

// The sounds the rules ask for, one operation per sound; the presentation's audio manager plays
// them (and keeps the music and effects switches).
class SoundCues {
public:
    virtual void PlayMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void GunAudio() = 0;
    virtual void ShotGunAudio() = 0;
    virtual void RifleAudio() = 0;
    virtual void KnifeAudio() = 0;
    virtual void BatAudio() = 0;
    virtual void BombAudio() = 0;
    virtual void WalkAudio() = 0;
    virtual void StopWalkAudio() = 0;
    virtual void ReleaseAudio() = 0;
    virtual void EyeBenefitAudio() = 0;
    virtual void DamageAudio() = 0;
    virtual void CardAudio() = 0;
    virtual void DoorAudio() = 0;

protected:
    ~SoundCues() = default;
};

// The current world's sounds, or none.
inline SoundCues* Sounds() {
    return State().outlets.sounds.get();
}
inline SoundCues* Sounds(World& world) {
    return State(world).outlets.sounds.get(world);
}

}  // namespace zarvik
