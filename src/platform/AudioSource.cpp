/*
 * Judges from the world's clock alone whether a clip is still playing, and passes starts and stops
 * on to the audio backend when there is one.
 */
#include "platform/AudioSource.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace zarvik {

void AudioSource::Play() {
    playing_ = true;
    SetUpdating(true);
    startedAt_ = world().time().time;
    ++playCount;
    if (auto* a = world().services().audio) a->Play(handle().serial, clip.name, clip.loop, clip.music);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* a = world().services().audio) a->Stop(handle().serial);
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    if (clip.loop) return true;
    // The tiny margin lets a clip count as over when rounding leaves the elapsed time just short
    // of its length.
    return world().time().time - startedAt_ < static_cast<double>(clip.length) - 1e-9;
}

void AudioSource::SetClip(SoundClip c) {
    Stop();
    clip = std::move(c);
}

void AudioSource::Update() {
    if (playing_ && !IsPlaying()) playing_ = false;
    if (!playing_) SetUpdating(false);  // until it plays again
}

}  // namespace zarvik
