/*
 * Paints an effect as small filled squares, working out each particle's place, size and colour
 * afresh on every call from the effect's elapsed time and the seed. Draw chooses a branch by kind,
 * and the branches end in Dot, either directly or through Star; the camera's branch may also wash
 * the screen through Flash. No particle is stored between frames: only the flash texture is kept,
 * made on first use and freed by the destructor.
 */
#include "frontend/sdl/ParticlePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ParticleEffect.h"
#include "platform/Random.h"

namespace zarvik {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Clamps before the cast, since a float outside the range of Uint8 has no defined conversion;
// adding 0.5 rounds, so 0.5 gives 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Burst {
    int count;
    float reach;    // cells travelled by the end
    float gravity;  // cells of fall by the end
    float size;     // pixels
    Color a, b;     // colours blended per particle
};

// The one-shot bursts, by kind; unknown kinds get warm sparks.
Burst BurstFor(const std::string& kind) {
    if (kind == "hit") return {14, 0.7f, 0.0f, 4, {1.0f, 0.25f, 0.15f, 1}, {1.0f, 0.8f, 0.3f, 1}};
    if (kind == "blood") return {16, 0.5f, 0.6f, 4, {0.55f, 0.02f, 0.05f, 1}, {0.85f, 0.1f, 0.1f, 1}};
    if (kind == "muzzleFlash") return {10, 0.45f, 0.0f, 5, {1.0f, 0.95f, 0.6f, 1}, {1.0f, 0.6f, 0.1f, 1}};
    if (kind == "enemyExplosion" || kind == "explosion")
        return {28, 1.3f, 0.3f, 6, {1.0f, 0.55f, 0.1f, 1}, {0.35f, 0.32f, 0.3f, 1}};
    if (kind == "shovelExplosion" || kind == "trapPlace")
        return {20, 0.8f, 0.5f, 5, {0.55f, 0.45f, 0.35f, 1}, {0.75f, 0.7f, 0.6f, 1}};
    // Negative gravity makes these particles rise, by 0.8 of a cell at the end, because y grows
    // downwards.
    if (kind == "syringe") return {10, 0.6f, -0.8f, 4, {0.4f, 1.0f, 0.5f, 1}, {0.8f, 1.0f, 0.9f, 1}};
    return {12, 0.6f, 0.0f, 4, {1.0f, 0.85f, 0.4f, 1}, {1.0f, 1.0f, 1.0f, 1}};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticlePainter::~ParticlePainter() {
    if (flash_) SDL_DestroyTexture(flash_);
}

// Squares the time left, so the glow drops quickly: at t = 0.5 it is 0.22 * 0.25 = 0.055, a
// quarter of the peak.
float ParticlePainter::FlashAlpha(float t) {
    const float left = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return kFlashPeak * left * left;
}

void ParticlePainter::Flash(float alpha) {
    const Uint8 a = Byte(alpha);
    if (a == 0) return;
    constexpr int kW = 540, kH = 960;  // the logical screen
    // Tried once only: after a failure the flag sends later calls straight to the plain fill
    // below, instead of building the pixel buffer again each frame.
    if (!flash_ && !flashUnsupported_) {
        flash_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kW, kH);
        std::vector<Uint32> white(static_cast<size_t>(kW) * kH, 0xffffffffu);
        if (flash_ && SDL_UpdateTexture(flash_, nullptr, white.data(), kW * 4) == 0) {
            SDL_SetTextureBlendMode(flash_, SDL_BLENDMODE_BLEND);
        } else {
            if (flash_) SDL_DestroyTexture(flash_);
            flash_ = nullptr;
            flashUnsupported_ = true;
        }
    }
    if (flash_) {
        SDL_SetTextureAlphaMod(flash_, a);
        SDL_RenderCopy(renderer_, flash_, nullptr, nullptr);
        return;
    }
    // Relies on the blend mode that Draw sets first; without blending the alpha would not count
    // and the screen would turn solid white.
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, a);
    SDL_RenderFillRect(renderer_, nullptr);
}

void ParticlePainter::Dot(Vec2 p, float size, Color c) const {
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect r{p.x - size * 0.5f, p.y - size * 0.5f, size, size};
    SDL_RenderFillRectF(renderer_, &r);
}

// Five squares make the star: for size 10, a 5 pixel middle and four 3.5 pixel arms centred 5
// pixels from it.
void ParticlePainter::Star(Vec2 p, float size, Color c) const {
    Dot(p, size * 0.5f, c);
    Dot({p.x - size * 0.5f, p.y}, size * 0.35f, c);
    Dot({p.x + size * 0.5f, p.y}, size * 0.35f, c);
    Dot({p.x, p.y - size * 0.5f}, size * 0.35f, c);
    Dot({p.x, p.y + size * 0.5f}, size * 0.35f, c);
}

void ParticlePainter::Draw(const ParticleEffect& effect, Vec2 centre, float cell, uint64_t seed) {
    // The lower bound keeps the division below from meeting a zero duration.
    const float duration = std::max(0.05f, effect.duration);
    float t = effect.elapsed() / duration;
    // Keeps only the fraction of the current round: 2.5 durations in, t is 0.5. Without looping,
    // the clamp below holds t at 1 once the time is over.
    if (effect.loop) t -= std::floor(t);
    t = std::clamp(t, 0.0f, 1.0f);
    // Seeded alike on each call, so a particle gets the same numbers in every frame and moves
    // along a path instead of jumping. The number and order of the draws must therefore not depend
    // on t.
    Random rng(seed * 2654435761ull + 17);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const std::string& kind = effect.kind;

    if (kind == "stars") {
        // Three stars circling above a stunned head.
        const float spin = effect.elapsed() * 4.0f;
        // The stars stand a third of a turn apart on a flat ellipse. The angle comes from the
        // elapsed time, not from t, so a looping effect does not jump when t returns to 0.
        for (int i = 0; i < 3; ++i) {
            float a = spin + static_cast<float>(i) * 2.0f * kPi / 3.0f;
            Vec2 p{centre.x + std::cos(a) * cell * 0.32f, centre.y - cell * 0.5f + std::sin(a) * cell * 0.1f};
            Star(p, cell * 0.16f, {1.0f, 0.92f, 0.3f, 1.0f});
        }
        return;
    }
    if (kind == "camera") {
        // The whole view glows softly and fades, with a little drifting dust.
        if (!reduceFlashing) Flash(FlashAlpha(t));
        for (int i = 0; i < 24; ++i) {
            // Braces evaluate from left to right, so x takes the first random number and y the
            // second.
            Vec2 p{rng.Value() * 540.0f, rng.Value() * 960.0f + t * 40.0f};
            Dot(p, 3, {0.9f, 0.9f, 0.85f, 1.0f - t});
        }
        return;
    }
    if (kind == "cardAppear") {
        // A ring of sparkles opening around the new card, twinkling as it goes.
        for (int i = 0; i < 16; ++i) {
            float a = static_cast<float>(i) * 2.0f * kPi / 16.0f + rng.Value() * 0.3f;
            // The ring opens from 0.15 to 0.7 of a cell, and each sparkle's own factor of 0.8 to
            // 1.2 roughens it.
            float r = cell * (0.15f + 0.55f * t) * (0.8f + 0.4f * rng.Value());
            float twinkle =
                reduceFlashing ? 1.0f : 0.5f + 0.5f * std::sin(effect.elapsed() * 20.0f + static_cast<float>(i));
            Vec2 p{centre.x + std::cos(a) * r, centre.y + std::sin(a) * r - t * cell * 0.2f};
            Star(p, cell * 0.12f * (0.6f + 0.4f * twinkle), {1.0f, 0.9f, 0.55f, (1.0f - t) * (0.5f + 0.5f * twinkle)});
        }
        return;
    }
    Burst b = BurstFor(kind);
    for (int i = 0; i < b.count; ++i) {
        float a = rng.Value() * 2.0f * kPi;
        float speed = 0.4f + 0.6f * rng.Value();
        float shade = rng.Value();
        float ease = 1.0f - (1.0f - t) * (1.0f - t);  // quick out, slowing down
        // The outward move is mostly early and the fall mostly late: at t = 0.5 a particle has
        // covered 75% of its reach but 25% of its fall.
        Vec2 p{centre.x + std::cos(a) * speed * b.reach * cell * ease,
               centre.y + std::sin(a) * speed * b.reach * cell * ease + b.gravity * cell * t * t};
        Color c = Mix(b.a, b.b, shade);
        // Replaces the blended alpha, so the fade depends on time alone: 0.75 at half time, 0 at
        // the end.
        c.a = 1.0f - t * t;
        Dot(p, b.size * (1.0f - 0.5f * t), c);
    }
}

}  // namespace zarvik
