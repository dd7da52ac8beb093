#include "frontend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "frontend/sdl/SdlRenderer.h"
#include "frontend/sdl/SpriteAtlas.h"

namespace zarvik {

namespace {

// Without a graphics card's render node, OpenGL is Mesa's software rasteriser: it costs more
// than a frame for this picture, and its code alone is half the game's memory. SDL's own
// software renderer then draws the frame cheaper, straight into the window's shared memory.
bool HasGpu() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Open(const std::string& title, bool fullscreen, bool vsync, std::string& error, int width, int height) {
    // The largest window of the logical shape that fits the desktop, at most 1:1.
    int w = SdlRenderer::kWidth, h = SdlRenderer::kHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        float fit = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(w),
                              static_cast<float>(usable.h) * 0.92f / static_cast<float>(h)});
        w = std::max(180, static_cast<int>(static_cast<float>(w) * fit));
        h = std::max(320, static_cast<int>(static_cast<float>(h) * fit));
    }
    if (width > 0 && height > 0) {
        w = width;
        h = height;
    }
    // A driver the player chose (SDL_RENDER_DRIVER) stands.
    const bool software = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !HasGpu();
    if (software)  // the window's surface without OpenGL under it (unless the player says otherwise)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    fullscreen_ = fullscreen;
    SDL_SetWindowMinimumSize(window_, 180, 320);
    if (software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_ && vsync)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    vsync_ = renderer_ != nullptr;
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

void SdlWindow::SetIcon(const SpriteAtlas& atlas, const std::string& sprite) {
    const PixelArt* art = atlas.Art(sprite);
    if (!art || !window_) return;
    if (SDL_Surface* s = SpriteAtlas::MakeSurface(*art)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace zarvik
