#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace zarvik {

// A picture read back (a screenshot's PNG, or a copy of a surface): its pixels as 0xRRGGBB. A
// picture that did not load is not ok(), and reads as black.
class Pixels {
public:
    explicit Pixels(const std::filesystem::path& png) : surface_(IMG_Load(png.string().c_str())) {}
    explicit Pixels(SDL_Surface* copyOf) : surface_(SDL_ConvertSurfaceFormat(copyOf, SDL_PIXELFORMAT_ARGB8888, 0)) {}
    ~Pixels() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    bool ok() const { return surface_ != nullptr; }
    SDL_Surface* surface() const { return surface_; }
    uint32_t At(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
        Uint32 px = 0;
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        std::memcpy(&px, row + x * surface_->format->BytesPerPixel, surface_->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(px, surface_->format, &r, &g, &b);
        return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    }
    int w() const { return surface_ ? surface_->w : 0; }
    int h() const { return surface_ ? surface_->h : 0; }

private:
    SDL_Surface* surface_;
};

}  // namespace zarvik
