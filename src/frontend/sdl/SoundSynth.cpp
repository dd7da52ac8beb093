#include "frontend/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "platform/Random.h"

namespace zarvik {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

enum class Wave { Sine, Square, Triangle, Saw };

float Oscillator(Wave w, float phase) {  // phase in cycles, 0..1
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 0.7f : -0.7f;
        case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Saw: return 2.0f * phase - 1.0f;
    }
    return 0;
}

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A mono track being drawn: tones and noise bursts added at times in seconds.
class Track {
public:
    Track(int rate, size_t samples, uint64_t seed) : rate_(rate), s_(samples, 0.0f), noise_(seed) {}

    struct Envelope {
        float attack = 0.005f;
        float decay = 0.0f;  // exponential decay rate per second; 0 holds the level
    };

    // A tone whose frequency follows `freq(t)` (t in seconds from its start).
    void Tone(float at, float length, const std::function<float(float)>& freq, Wave wave, float amp, Envelope env) {
        float phase = 0;
        ForEach(at, length, [&](float t, float& out) {
            out += amp * Level(t, length, env) * Oscillator(wave, phase);
            phase += freq(t) / static_cast<float>(rate_);
            phase -= std::floor(phase);
        });
    }
    // A tone gliding from f0 to f1 (exponentially, as the ear hears a slide).
    void Glide(float at, float length, float f0, float f1, Wave wave, float amp, Envelope env) {
        Tone(at, length, [=](float t) { return f0 * std::pow(f1 / f0, t / length); }, wave, amp, env);
    }
    void Note(float at, float length, int midi, Wave wave, float amp, Envelope env) {
        float f = Midi(midi);
        Tone(at, length, [f](float) { return f; }, wave, amp, env);
    }
    // White noise through a one-pole low-pass at `cutoff` Hz.
    void Noise(float at, float length, float amp, float cutoff, Envelope env) {
        const float a = 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate_));
        float lp = 0;
        ForEach(at, length, [&](float t, float& out) {
            lp += a * (noise_.Value() * 2.0f - 1.0f - lp);
            out += amp * Level(t, length, env) * lp;
        });
    }
    // A drum: a falling sine thump with a click of noise.
    void Kick(float at, float amp) {
        Glide(at, 0.18f, 140.0f, 45.0f, Wave::Sine, amp, {0.002f, 14.0f});
        Noise(at, 0.02f, amp * 0.3f, 3000.0f, {0.001f, 60.0f});
    }
    void Hat(float at, float amp) { Noise(at, 0.05f, amp, 9000.0f, {0.001f, 70.0f}); }

    // How a looping clip joins its end to its start.
    enum class Join {
        Wrap,       // a tune: notes ringing past the loop point sound over its start
        CrossFade,  // a steady sound: the part past the loop point fades into its start
    };
    std::vector<float> Finish(size_t length, bool loop, Join join, float fade) {
        std::vector<float> out(s_.begin(), s_.begin() + static_cast<long>(std::min(length, s_.size())));
        out.resize(length, 0.0f);
        if (loop) {
            size_t f = std::min(static_cast<size_t>(fade * static_cast<float>(rate_)), s_.size() - length);
            f = std::min(f, length);
            for (size_t i = 0; i < f; ++i) {
                float w = static_cast<float>(i) / static_cast<float>(f);
                if (join == Join::Wrap)
                    out[i] += s_[length + i];
                else
                    out[i] = out[i] * w + s_[length + i] * (1.0f - w);
            }
        } else {
            // A short fade-out so a cut clip never clicks.
            size_t f = std::min(length, static_cast<size_t>(0.004f * static_cast<float>(rate_)));
            for (size_t i = 0; i < f; ++i) out[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(f);
        }
        // Soft limit: loud layers saturate gently instead of wrapping.
        for (float& v : out) v = 0.95f * std::tanh(v);
        return out;
    }

private:
    float Level(float t, float length, Envelope env) const {
        float l = env.attack > 0 ? std::min(1.0f, t / env.attack) : 1.0f;
        if (env.decay > 0) l *= std::exp(-env.decay * t);
        float tail = length - t;  // release over the last 8 ms
        if (tail < 0.008f) l *= std::max(0.0f, tail / 0.008f);
        return l;
    }
    template <class F>
    void ForEach(float at, float length, F&& f) {
        auto first = static_cast<size_t>(std::max(0.0f, at) * static_cast<float>(rate_));
        auto count = static_cast<size_t>(length * static_cast<float>(rate_));
        for (size_t i = 0; i < count && first + i < s_.size(); ++i)
            f(static_cast<float>(i) / static_cast<float>(rate_), s_[first + i]);
    }

    int rate_;
    std::vector<float> s_;
    Random noise_;
};

using Recipe = void (*)(Track&, float length);
struct Sound {
    Recipe recipe;
    Track::Join join = Track::Join::Wrap;
};

// --- Effects ---------------------------------------------------------------------------------

void Gun(Track& t, float) {
    t.Noise(0, 0.3f, 0.9f, 5000.0f, {0.001f, 18.0f});
    t.Glide(0, 0.15f, 180.0f, 60.0f, Wave::Sine, 0.8f, {0.001f, 20.0f});
}
void Shotgun(Track& t, float) {
    t.Noise(0, 0.5f, 1.0f, 2200.0f, {0.001f, 8.0f});
    t.Glide(0, 0.25f, 120.0f, 40.0f, Wave::Sine, 0.9f, {0.001f, 12.0f});
    t.Noise(0.22f, 0.12f, 0.25f, 4000.0f, {0.001f, 30.0f});  // the pump
}
void Rifle(Track& t, float) {
    t.Noise(0, 0.08f, 1.0f, 9000.0f, {0.0005f, 40.0f});
    t.Glide(0, 0.55f, 900.0f, 300.0f, Wave::Triangle, 0.25f, {0.001f, 7.0f});  // the ring of the barrel
    t.Noise(0.02f, 0.5f, 0.4f, 1200.0f, {0.002f, 9.0f});
}
void Bat(Track& t, float) {
    t.Glide(0, 0.25f, 110.0f, 45.0f, Wave::Sine, 1.0f, {0.001f, 16.0f});
    t.Noise(0, 0.06f, 0.6f, 1800.0f, {0.001f, 50.0f});
}
void Knife(Track& t, float length) {
    // A swish: noise that swells and fades, brightening as the blade passes.
    t.Noise(0, length, 0.8f, 2500.0f, {0.12f, 14.0f});
    t.Glide(0.05f, 0.2f, 2400.0f, 1200.0f, Wave::Sine, 0.08f, {0.05f, 12.0f});
}
void Bomb(Track& t, float length) {
    t.Noise(0, length, 1.0f, 700.0f, {0.003f, 3.5f});
    t.Glide(0, 0.7f, 90.0f, 30.0f, Wave::Sine, 1.0f, {0.003f, 4.0f});
    t.Noise(0, 0.15f, 0.6f, 6000.0f, {0.001f, 25.0f});
}
void Door(Track& t, float) {
    t.Glide(0.0f, 0.55f, 70.0f, 90.0f, Wave::Saw, 0.25f, {0.05f, 2.0f});  // sliding bars
    t.Noise(0.0f, 0.55f, 0.2f, 900.0f, {0.05f, 2.0f});
    t.Glide(0.55f, 0.2f, 160.0f, 60.0f, Wave::Sine, 0.9f, {0.001f, 18.0f});  // the clang
    t.Noise(0.55f, 0.2f, 0.5f, 3000.0f, {0.001f, 25.0f});
}
void Walk(Track& t, float) {
    for (float at : {0.0f, 0.22f}) {
        t.Glide(at, 0.12f, 95.0f, 60.0f, Wave::Sine, 0.6f, {0.002f, 30.0f});
        t.Noise(at, 0.08f, 0.5f, 1500.0f, {0.002f, 45.0f});
    }
}
void Release(Track& t, float) {
    t.Note(0, 0.25f, 81, Wave::Triangle, 0.6f, {0.002f, 16.0f});
    t.Note(0.04f, 0.2f, 88, Wave::Sine, 0.3f, {0.002f, 20.0f});
}
void Benefit(Track& t, float) {
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        t.Note(0.1f * static_cast<float>(i), 0.3f, notes[i], Wave::Square, 0.35f, {0.004f, 6.0f});
}
void Damage(Track& t, float length) {
    t.Glide(0, length, 420.0f, 110.0f, Wave::Saw, 0.5f, {0.002f, 3.0f});
    t.Glide(0, length, 430.0f, 113.0f, Wave::Square, 0.3f, {0.002f, 3.0f});
    t.Noise(0, 0.1f, 0.4f, 2000.0f, {0.001f, 30.0f});
}
void Card(Track& t, float length) {
    t.Glide(0, length, 300.0f, 950.0f, Wave::Triangle, 0.6f, {0.003f, 5.0f});
    t.Noise(0, 0.1f, 0.2f, 3000.0f, {0.01f, 30.0f});
}
void Siren(Track& t, float length) {
    // Two rises and falls, with a light vibrato.
    t.Tone(0, length, [](float s) {
        return 700.0f - 220.0f * std::cos(kTwoPi * s / 1.25f) + 8.0f * std::sin(kTwoPi * 6.0f * s);
    }, Wave::Triangle, 0.5f, {0.15f, 0.3f});
}

// --- Music and ambience ----------------------------------------------------------------------

struct Line {
    float beat, beats;
    int midi;
};

void PlayLine(Track& t, const std::vector<Line>& line, float beatSeconds, float barOffsetBeats, Wave w, float amp,
              Track::Envelope env) {
    for (auto& n : line)
        t.Note((barOffsetBeats + n.beat) * beatSeconds, n.beats * beatSeconds * 0.95f, n.midi, w, amp, env);
}

// The menu: a tense tune in A minor over a walking bass and a light beat, eight bars.
void MenuMusic(Track& t, float length) {
    const float beat = length / 32.0f;
    const int roots[8] = {45, 45, 41, 40, 45, 45, 38, 40};  // Am Am F E Am Am Dm E
    for (int bar = 0; bar < 8; ++bar)
        for (int e = 0; e < 8; ++e) {
            float at = (static_cast<float>(bar * 4) + static_cast<float>(e) * 0.5f) * beat;
            t.Note(at, beat * 0.45f, roots[bar] + (e % 2 ? 12 : 0), Wave::Triangle, 0.35f, {0.004f, 4.0f});
        }
    const std::vector<Line> melody = {
        {0, 1, 69}, {1, .5f, 72}, {1.5f, .5f, 76}, {2, 1, 74}, {3, 1, 72},                      // bar 1
        {4, 1.5f, 76}, {5.5f, .5f, 74}, {6, 1, 72}, {7, 1, 69},                                 // bar 2
        {8, 1, 69}, {9, 1, 72}, {10, 1.5f, 77}, {11.5f, .5f, 76},                               // bar 3
        {12, 1, 74}, {13, 1, 71}, {14, 2, 68},                                                  // bar 4
        {16, .5f, 69}, {16.5f, .5f, 69}, {17, .5f, 72}, {17.5f, .5f, 76}, {18, 1.5f, 81}, {19.5f, .5f, 79},
        {20, 1, 76}, {21, 1, 74}, {22, 1, 72}, {23, 1, 74},                                     // bar 6
        {24, 1, 77}, {25, 1, 76}, {26, 1, 74}, {27, 1, 69},                                     // bar 7
        {28, 1, 71}, {29, 1, 68}, {30, 1.8f, 64}};                                              // bar 8
    PlayLine(t, melody, beat, 0, Wave::Square, 0.16f, {0.01f, 1.5f});
    for (int b = 0; b < 32; ++b) {
        if (b % 2 == 0) t.Kick(static_cast<float>(b) * beat, 0.5f);
        t.Hat((static_cast<float>(b) + 0.5f) * beat, 0.12f);
    }
}

// The ending: a bright march in C major, six bars.
void EndingMusic(Track& t, float length) {
    const float beat = length / 24.0f;
    const int roots[6] = {48, 53, 55, 48, 53, 48};  // C F G C F C
    for (int bar = 0; bar < 6; ++bar)
        for (int q = 0; q < 4; ++q) {
            float at = static_cast<float>(bar * 4 + q) * beat;
            t.Note(at, beat * 0.8f, roots[bar] + (q % 2 ? 7 : 0), Wave::Triangle, 0.35f, {0.004f, 3.0f});
            for (int interval : {16, 19})  // the chord, softly
                t.Note(at, beat * 0.8f, roots[bar] + interval, Wave::Sine, 0.06f, {0.01f, 2.0f});
        }
    const std::vector<Line> melody = {
        {0, 1, 72}, {1, 1, 76}, {2, 1, 79}, {3, 1, 84},
        {4, 1.5f, 81}, {5.5f, .5f, 79}, {6, 1, 77}, {7, 1, 81},
        {8, 1, 79}, {9, .5f, 77}, {9.5f, .5f, 76}, {10, 1, 74}, {11, 1, 71},
        {12, 2, 72}, {14, 1, 76}, {15, 1, 79},
        {16, 1, 81}, {17, 1, 77}, {18, 1, 79}, {19, 1, 74},
        {20, 3.6f, 84}};
    PlayLine(t, melody, beat, 0, Wave::Square, 0.17f, {0.01f, 1.2f});
    for (int b = 0; b < 24; ++b) {
        t.Kick(static_cast<float>(b) * beat, b % 2 == 0 ? 0.5f : 0.3f);
        t.Hat((static_cast<float>(b) + 0.5f) * beat, 0.1f);
    }
}

// The prison at night: a low hum that breathes, air in the vents and a drip now and then.
void Ambient(Track& t, float length) {
    t.Tone(0, length + 1.0f, [](float) { return 55.0f; }, Wave::Sine, 0.3f, {0.0f, 0.0f});
    t.Tone(0, length + 1.0f, [](float s) { return 82.5f + 0.5f * std::sin(kTwoPi * 0.25f * s); }, Wave::Triangle, 0.08f,
           {0.0f, 0.0f});
    t.Noise(0, length + 1.0f, 0.35f, 300.0f, {0.0f, 0.0f});
    for (float at : {1.3f, 4.1f, 6.6f}) t.Glide(at, 0.15f, 1400.0f, 800.0f, Wave::Sine, 0.12f, {0.002f, 25.0f});
}

const std::map<std::string, Sound>& Recipes() {
    static const std::map<std::string, Sound> r = {
        {"menuMusic", {MenuMusic}}, {"ambient", {Ambient, Track::Join::CrossFade}},
        {"siren", {Siren}},         {"gun", {Gun}},
        {"shotgun", {Shotgun}},     {"rifle", {Rifle}},
        {"bat", {Bat}},             {"knife", {Knife}},
        {"bomb", {Bomb}},           {"door", {Door}},
        {"walk", {Walk}},           {"release", {Release}},
        {"benefit", {Benefit}},     {"damage", {Damage}},
        {"card", {Card}},           {"endingMusic", {EndingMusic}},
    };
    return r;
}

uint64_t Seed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: each clip its own, always the same, noise
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return h;
}

}  // namespace

bool SoundSynth::Knows(const std::string& name) { return Recipes().count(name) != 0; }

std::vector<float> SoundSynth::Render(const SoundClip& clip) const {
    auto it = Recipes().find(clip.name);
    if (it == Recipes().end() || clip.length <= 0) return {};
    const auto length = static_cast<size_t>(std::lround(static_cast<double>(clip.length) * rate_));
    constexpr float kLoopFade = 0.5f;
    const size_t extra = clip.loop ? static_cast<size_t>(kLoopFade * static_cast<float>(rate_)) + 1 : 0;
    Track track(rate_, length + extra, Seed(clip.name));
    it->second.recipe(track, clip.length);
    return track.Finish(length, clip.loop, it->second.join, kLoopFade);
}

}  // namespace zarvik
