#pragma once
#include <string>
#include <vector>

#include "platform/SoundClip.h"

namespace zarvik {

// Every sound of the game made in code: oscillators, filtered noise and envelopes, and the
// music as short looping tunes. A clip renders to exactly its length in mono samples in
// -1..1; a looping clip joins its end to its start without a click.
class SoundSynth {
public:
    static constexpr int kDefaultRate = 44100;
    explicit SoundSynth(int sampleRate = kDefaultRate) : rate_(sampleRate) {}

    int sampleRate() const { return rate_; }
    static bool Knows(const std::string& name);
    // Empty for a name it does not know or a clip of no length.
    std::vector<float> Render(const SoundClip& clip) const;

private:
    int rate_;
};

}  // namespace zarvik
