#pragma once
#include "platform/Component.h"
#include "platform/SoundClip.h"

namespace zarvik {

// A sound source with one clip: play, stop, is playing, set clip.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(SoundClip c) : clip(std::move(c)) {}
    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetClip(SoundClip c);
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    SoundClip clip;
    int playCount = 0;  // how often Play started it, for tests and debugging

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace zarvik
