#pragma once
#include "platform/Component.h"

namespace zarvik {

// A particle effect: play, stop, is playing. The front end draws its particles while it plays.
class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    ParticleEffect(std::string kind, float duration, bool loop) : kind(std::move(kind)), duration(duration), loop(loop) {}
    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    void Update() override;

    std::string kind;      // what the front end draws: "stars", "hit", "camera", ...
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    void Awake() override {
        if (playOnAwake) Play();
    }

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace zarvik
