#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>
#include <memory>

#include "platform/Button.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/sdl/AssetPaths.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextRenderer.h"
#include "ui/AudioManager.h"
#include "ui/GameSettings.h"

namespace zarvik {

namespace {

// Lines for the player on standard error and for the game's debug log.
std::function<void(const std::string&)> LogTo(World& world) {
    return [&world](const std::string& line) {
        std::cerr << "zarvik: " << line << "\n";
        world.services().log.Log(line);
    };
}

// What both the window and the screenshot need: SDL_ttf, the pictures and the font.
class Assets {
public:
    ~Assets() {
        text.Close();
        atlas.ReleaseTextures();
        if (ttf_) TTF_Quit();
    }
    bool Load(World& world, std::string& error) {
        atlas.log = LogTo(world);
        std::vector<std::filesystem::path> looked;
        auto dir = AssetPaths::Find(&looked);
        if (!dir) {
            error = "cannot find the game's pictures (looked in " + AssetPaths::Join(looked) + ")";
            return false;
        }
        if (!atlas.Load(*dir, error)) return false;
        if (TTF_Init() != 0) {
            error = std::string("cannot start the text renderer: ") + TTF_GetError();
            return false;
        }
        ttf_ = true;
        looked.clear();
        auto font = AssetPaths::FindFont(&looked);
        if (!font) {
            error = "no font found; install fonts-dejavu-core (looked for " + AssetPaths::Join(looked) + ")";
            return false;
        }
        return text.Open(*font, error);
    }
    void Attach(SDL_Renderer* r) {
        atlas.AttachRenderer(r);
        text.AttachRenderer(r);
    }
    SpriteAtlas atlas;
    TextRenderer text;

private:
    bool ttf_ = false;
};

// Esc presses the stats bar's pause button as a tap on it: through the touch input, so the
// mis-tap guard, the recorder and a replay see it as they see every other press.
void PressPause(World& world, SdlInput& input) {
    GameObject* o = world.FindByName("PauseButton");
    if (!o || !o->activeInHierarchy()) return;
    Button* b = o->GetComponent<Button>();
    if (b && b->enabled && b->interactable) input.Tap({b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2});
}

// One shown frame plays `steps` game frames of the usual length (the "AnimationSpeed" setting), so
// every delay keeps its game time. The frame's touch events reach its first game frame only; a
// finger still down stays down, still, for the others, as between two frames without motion.
void StepShownFrame(World& world, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (i > 0 && world.input.touchCount > 0) {
            Touch& t = world.input.touches[0];
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
                world.input.Clear();
            else
                t.phase = TouchPhase::Stationary;
        }
        world.Step(SdlFrontEnd::kFrameSeconds);
    }
}

}  // namespace

int SdlFrontEnd::Fail(const std::string& message) {
    error_ = message;
    std::cerr << "zarvik: " << message << "\n";
    return 1;
}

int SdlFrontEnd::Run(World& world, const SdlOptions& options) {
    error_.clear();
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 started = SDL_GetPerformanceCounter();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    // The click that gives the window the focus is a tap too, under any window manager.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return Fail(std::string("cannot start the video system: ") + SDL_GetError());
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } quitAtEnd;

    std::string error;
    auto assets = std::make_unique<Assets>();
    if (!assets->Load(world, error)) return Fail(error);
    SdlWindow window;
    if (!window.Open(options.title, options.fullscreen, options.vsync, error)) return Fail(error);
    window.SetIcon(assets->atlas, "icon");
    assets->Attach(window.renderer());
    SdlRenderer painter(window.renderer(), assets->atlas, assets->text);

    SdlAudio audio;
    audio.log = LogTo(world);
    AudioBackend* previousAudio = world.services().audio;
    if (audio.Open()) world.services().audio = &audio;

    SdlInput input;
    const auto frameTicks = static_cast<Uint64>(static_cast<double>(ticksPerSecond) * kFrameSeconds);
    // The picture in the window and whether it must be drawn again whatever it shows (the
    // window was uncovered, resized or its textures were lost).
    uint64_t shown = 0;
    bool stale = true;
    bool first = true;
    for (uint64_t frame = 0; options.maxFrames == 0 || frame < options.maxFrames; ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
                stale = true;
            input.Handle(e);
        }
        if (input.quit) break;
        if (input.fullscreenPressed) {
            input.fullscreenPressed = false;
            window.ToggleFullscreen();
            stale = true;
        }
        if (options.onKey) {
            for (const std::string& k : input.keys) options.onKey(k);
            input.pausePressed = false;
        } else if (input.pausePressed) {
            input.pausePressed = false;
            PressPause(world, input);
        }
        input.keys.clear();
        input.Fill(world.input);
        if (options.onFrame) options.onFrame(world, frame);
        StepShownFrame(world, GameSettings(world.services().prefs).animationSpeed());
        if (AudioManager* am = AudioManager::instance()) audio.SetSwitches(am->musicOn, am->fxOn);

        // A frame that shows what the window already shows is neither drawn nor presented: the
        // menu at rest costs next to nothing.
        const uint64_t picture = painter.Prepare(world);
        if (stale || picture != shown) {
            painter.Paint();
            SDL_RenderPresent(window.renderer());
            shown = picture;
            stale = false;
        } else {
            audio.MakeNext();  // a still frame: time to make a sound ahead of its first play
        }
        if (first) {
            first = false;
            const Uint64 ms = (SDL_GetPerformanceCounter() - started) * 1000 / ticksPerSecond;
            world.services().log.Log("first frame shown " + std::to_string(ms) + " ms after the front end started");
        }

        // Vsync may hold the frame already; otherwise (or on a fast display) sleep out the rest.
        const Uint64 spent = SDL_GetPerformanceCounter() - start;
        if (spent < frameTicks) {
            auto ms = static_cast<Uint32>((frameTicks - spent) * 1000 / ticksPerSecond);
            if (ms > 0) SDL_Delay(ms);
        }
    }
    // The world outlives the window: its sources must not reach a closed device.
    world.services().audio = previousAudio;
    audio.Close();
    assets.reset();
    return 0;
}

bool SdlFrontEnd::DrawOffscreen(World& world, int times) {
    error_.clear();
    std::string error;
    auto assets = std::make_unique<Assets>();
    if (!assets->Load(world, error)) return Fail(error) == 0;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, SdlRenderer::kWidth, SdlRenderer::kHeight, 32, SdlRenderer::kPixelFormat);
    if (!surface) return Fail(std::string("cannot make the picture: ") + SDL_GetError()) == 0;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return Fail(std::string("cannot draw the picture: ") + SDL_GetError()) == 0;
    }
    assets->Attach(r);
    {
        SdlRenderer painter(r, assets->atlas, assets->text);
        for (int i = 0; i < times; ++i) {
            painter.Draw(world);
            SDL_RenderPresent(r);
        }
    }
    assets->Attach(nullptr);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return true;
}

bool SdlFrontEnd::Screenshot(World& world, int frames, const std::string& png, const FrameHook& hook) {
    error_.clear();
    for (int f = 0; f < frames; ++f) {
        if (hook) hook(world, static_cast<uint64_t>(f));
        world.Step(kFrameSeconds);
    }
    std::string error;
    auto assets = std::make_unique<Assets>();
    if (!assets->Load(world, error)) {
        Fail(error);
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, SdlRenderer::kWidth, SdlRenderer::kHeight, 32, SdlRenderer::kPixelFormat);
    if (!surface) {
        Fail(std::string("cannot make the picture: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        Fail(std::string("cannot draw the picture: ") + SDL_GetError());
        return false;
    }
    assets->Attach(r);
    {
        SdlRenderer painter(r, assets->atlas, assets->text);
        painter.Draw(world);
        SDL_RenderPresent(r);
    }
    assets->Attach(nullptr);
    SDL_DestroyRenderer(r);
    bool ok = IMG_SavePNG(surface, png.c_str()) == 0;
    if (!ok) Fail("cannot write " + png + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace zarvik
