#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace zarvik {

class SpriteAtlas;

// The game's window: portrait, resizable (the front end lays the 540 x 960 logical screen into it),
// vsync where the driver offers it, SDL's software renderer where there is no graphics card,
// F11 between a window and the full screen.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video started; false with `error` when no window can be made.
    // `width` x `height`: the window's first size (0: the largest portrait window that fits).
    bool Open(const std::string& title, bool fullscreen, bool vsync, std::string& error, int width = 0, int height = 0);
    void SetIcon(const SpriteAtlas& atlas, const std::string& sprite);
    void ToggleFullscreen();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool vsync() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool fullscreen_ = false;
};

}  // namespace zarvik
