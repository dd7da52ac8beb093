/*
 * Renders the clips of the sound library straight into sample buffers, without an audio device,
 * and checks their length, loudness and ends. It also checks that rendering repeats exactly and
 * that an unknown or zero-length clip gives no samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/SoundLibrary.h"
#include "frontend/sdl/SoundSynth.h"

namespace zarvik {
namespace {

TEST(SoundSynth, EveryClipSoundsForExactlyItsLength) {
    SoundSynth synth(22050);
    for (const SoundClip& clip : SoundLibrary::All()) {
        SCOPED_TRACE(clip.name);
        ASSERT_TRUE(SoundSynth::Knows(clip.name));
        std::vector<float> s = synth.Render(clip);
        // The count is rounded, not cut off: at 22050 samples a second, 0.5 s is 11025 samples.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(static_cast<double>(clip.length) * 22050)));
        double sum = 0;
        float peak = 0;
        for (float v : s) {
            sum += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(v));
        }
        double rms = std::sqrt(sum / static_cast<double>(s.size()));
        EXPECT_GT(rms, 0.01) << "too quiet";
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f) << "clips";
        if (clip.loop) {
            // A loop joins without a click: the last sample leads smoothly into the first.
            EXPECT_LT(std::abs(s.back() - s.front()), 0.2f);
        } else {
            EXPECT_LT(std::abs(s.back()), 0.02f) << "ends with a click";
        }
    }
}

TEST(SoundSynth, SameClipSameSamplesAndUnknownIsSilent) {
    SoundSynth synth(8000);
    SoundClip gun = SoundLibrary::Get("gun");
    // One synth renders twice, so no state left by the first call may change the second.
    EXPECT_EQ(synth.Render(gun), synth.Render(gun));
    EXPECT_NE(synth.Render(gun), synth.Render(SoundLibrary::Get("rifle")));
    EXPECT_TRUE(synth.Render(SoundClip{"no such clip", 1.0f, false, false}).empty());
    EXPECT_TRUE(synth.Render(SoundClip{"gun", 0.0f, false, false}).empty());
    EXPECT_FALSE(SoundSynth::Knows("no such clip"));
}

}  // namespace
}  // namespace zarvik
