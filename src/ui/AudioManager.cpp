/*
 * Starts and stops the game's sound sources on request and keeps the two sound switches in step
 * with the stored preferences. The registered instance hands itself to the game state's sound
 * outlet in Awake, and each call then goes through one of three small helpers that skip an empty
 * source. Music and ambience trade places: starting one stops the other. The switches are only
 * loaded and saved here; the play methods do not consult them.
 */
#include "ui/AudioManager.h"

#include "core/Globals.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"

namespace zarvik {

namespace {
// The sound switches take any integer, 1 on and every other value off, as the audio part has
// always read them: no range drops a stored value.
const PrefKeys::Owner kPrefKeys{{"MusicOn", 1}, {"FxOn", 1}};
}  // namespace

namespace {
void PlayFromStart(const ComponentRef<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
// A source already sounding is left to run on, so repeated calls during a walk do not start it
// over.
void PlayIfSilent(const ComponentRef<AudioSource>& s) {
    if (AudioSource* a = s.get(); a && !a->IsPlaying()) a->Play();
}
void StopSource(const ComponentRef<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Stop();
}
// A missing key is written as 1, so the first launch starts switched on and later ones find a
// stored value.
bool LoadSwitch(PrefStore& p, const char* key) {
    if (p.HasKey(key)) return p.GetInt(key) == 1;
    p.SetInt(key, 1);
    return true;
}
}  // namespace

void AudioManager::Awake() {
    if (RegisterSingleton(this)) State(world()).outlets.sounds.Fill(*this, *this);
    // Both the kept instance and a second copy read the switches.
    musicOn = LoadSwitch(Prefs(world()), "MusicOn");
    fxOn = LoadSwitch(Prefs(world()), "FxOn");
}

void AudioManager::PlayMusic() {
    PlayFromStart(musicAudio);
    StopSource(ambientAudio);
}

void AudioManager::StopMusic() {
    StopSource(musicAudio);
    PlayFromStart(ambientAudio);
    PlayFromStart(sirenAudio);
}

void AudioManager::GunAudio() { PlayFromStart(gun); }
void AudioManager::ShotGunAudio() { PlayFromStart(shotgun); }
void AudioManager::RifleAudio() { PlayFromStart(rifle); }
void AudioManager::KnifeAudio() { PlayFromStart(knife); }
void AudioManager::BatAudio() { PlayFromStart(bat); }
void AudioManager::BombAudio() { PlayFromStart(bomb); }
void AudioManager::WalkAudio() { PlayIfSilent(walk); }
void AudioManager::StopWalkAudio() { StopSource(walk); }
void AudioManager::ReleaseAudio() { PlayIfSilent(release); }
void AudioManager::EyeBenefitAudio() { PlayFromStart(benefit); }
void AudioManager::DamageAudio() { PlayFromStart(damage); }
void AudioManager::CardAudio() { PlayFromStart(card); }
void AudioManager::DoorAudio() { PlayFromStart(door); }

void AudioManager::SetMusicOn(bool on) {
    musicOn = on;
    Prefs(world()).SetInt("MusicOn", on ? 1 : 0);
}

void AudioManager::SetFxOn(bool on) {
    fxOn = on;
    Prefs(world()).SetInt("FxOn", on ? 1 : 0);
}

}  // namespace zarvik
