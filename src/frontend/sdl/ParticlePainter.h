#pragma once
#include <cstdint>

#include "platform/Vec.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zarvik {

class ParticleEffect;

// Small procedural particles for a playing effect, by its kind: "stars" circle a stunned head,
// "hit" and "blood" burst from a wound, "cardAppear" sparkles, "camera" flashes the screen,
// explosions throw debris, anything else gives warm sparks. Each effect draws the same particles every time from its own seed
// (its object's serial), so nothing touches the game's random draws.
class ParticlePainter {
public:
    explicit ParticlePainter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ParticlePainter();
    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;
    // `centre` on the logical screen; `cell` is one board cell in pixels.
    void Draw(const ParticleEffect& effect, Vec2 centre, float cell, uint64_t seed);
    // The "ReduceFlashing" setting: the camera's effect throws its dust without washing the
    // screen white, and sparkles shine steadily instead of twinkling.
    bool reduceFlashing = false;
    // How white the camera's flash washes the screen `t` (0..1) into the effect: a soft glow
    // that fades fast, not a white screen (a level starts and a bomb goes off often).
    static float FlashAlpha(float t);
    static constexpr float kFlashPeak = 0.22f;

private:
    void Dot(Vec2 p, float size, Color c) const;
    void Star(Vec2 p, float size, Color c) const;
    void Flash(float alpha);

    SDL_Renderer* renderer_;
    // The camera's flash: a white screen without an alpha channel, which SDL's software
    // renderer blends at one alpha for the whole picture on its fast path.
    SDL_Texture* flash_ = nullptr;
    bool flashUnsupported_ = false;
};

}  // namespace zarvik
