/*
 * Shows one message in a window made for that call alone, and blocks until the player dismisses it
 * or the time runs out. Local guard structs undo the SDL video and TTF start-up on every return,
 * early ones too, while the window and renderer are destroyed by hand at the end.
 */
#include "frontend/sdl/ErrorWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/TextRenderer.h"
#include "ui/NoticeBoard.h"

namespace zarvik {

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 200;
}  // namespace

bool ErrorWindow::Show(const std::string& message) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } quitVideo;
    const char* video = SDL_GetCurrentVideoDriver();
    // These drivers make windows that nobody sees, so a headless run would wait out the whole
    // minute here.
    if (!video || SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0) return false;
    auto font = AssetPaths::FindFont();
    if (!font || TTF_Init() != 0) return false;
    // Declared after quitVideo and so destroyed before it: TTF shuts down first, then the video
    // subsystem.
    struct TtfQuit {
        ~TtfQuit() { TTF_Quit(); }
    } quitTtf;
    SDL_Window* window = SDL_CreateWindow("Zarvik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    if (!window) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    bool shown = false;
    if (renderer) {
        TextRenderer text;
        std::string error;
        if (text.Open(*font, error)) {
            // Stays false when the renderer or the font fails, yet the window is still destroyed
            // below.
            shown = true;
            text.AttachRenderer(renderer);
            const std::string lines = NoticeBoard::Wrap(message, 40) + "\n\n(press any key)";
            const Uint32 started = SDL_GetTicks();
            bool done = false;
            // The unsigned subtraction stays right when the tick counter wraps: from 4294967290 to
            // 10 is 16 ms.
            while (!done && SDL_GetTicks() - started < kMaxMilliseconds) {
                SDL_Event e;
                while (SDL_PollEvent(&e))
                    if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONUP ||
                        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                        done = true;
                SDL_SetRenderDrawColor(renderer, 28, 30, 36, 255);
                SDL_RenderClear(renderer);
                text.Draw(lines, {16, 16, kWidth - 32, kHeight - 32}, 20, {1.0f, 0.86f, 0.55f, 1},
                          TextRenderer::Align::Centre);
                SDL_RenderPresent(renderer);
                SDL_Delay(50);
            }
            text.Close();
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    return shown;
}

}  // namespace zarvik
