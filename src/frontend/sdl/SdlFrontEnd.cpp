#include "frontend/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef ZARVIK_HAVE_PNG
#include <SDL_image.h>
#endif

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/Button.h"
#include "platform/Services.h"
#include "platform/ValidUtf8.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/ErrorWindow.h"
#include "frontend/sdl/ScreenLayout.h"
#include "frontend/sdl/SdlAudio.h"
#include "frontend/sdl/SdlInput.h"
#include "frontend/sdl/SdlRenderer.h"
#include "frontend/sdl/SdlWindow.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/TextRenderer.h"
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

// One shown frame plays `steps` game frames (the "AnimationSpeed" setting), so every delay keeps
// its game time. The frame's touch events reach its first game frame only; a finger still down
// stays down, still, for the others, as between two frames without motion.
void StepShownFrame(FrameDriver& driver, int steps) {
    World& world = driver.world();
    for (int i = 0; i < steps; ++i) {
        if (i > 0) {
            world.input = driver.lastInput();
            if (world.input.touchCount > 0) {
                Touch& t = world.input.touches[0];
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
                    world.input.Clear();
                else
                    t.phase = TouchPhase::Stationary;
            }
        }
        driver.Frame();
    }
}

// Draws the logical screen at the layout's scale into a picture of its own, then lays its pieces
// into the window (or the offscreen picture): every picture and text is made for the real pixels.
// A layout with a panel beside the game draws the game without its panels into a second
// picture, at that column's own scale. Where the renderer cannot draw into pictures, SDL's own
// letterboxing of the whole screen stands.
class Composer {
public:
    explicit Composer(SDL_Renderer* r) : renderer_(r) {}
    ~Composer() {
        for (Frame* f : {&full_, &under_})
            if (f->texture) SDL_DestroyTexture(f->texture);
    }
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    const ScreenLayout& layout() const { return layout_; }
    // The layout for an output of this size and the screen's form; true when it changed.
    bool Layout(int w, int h, const ScreenForm& form) {
        ScreenLayout next = ScreenLayout::Make(w, h, fallback_ ? ScreenForm{} : form);
        const bool changed = !(next == layout_);
        layout_ = std::move(next);
        return changed;
    }
    void Paint(SdlRenderer& painter) {
        if (!fallback_ && Draw(full_, layout_.scale, [&] { painter.Paint(); }) &&
            (!layout_.HasUnder() || Draw(under_, layout_.underScale, [&] { painter.Paint(false); }))) {
            End();
            return;
        }
        fallback_ = true;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetLogicalSize(renderer_, SdlRenderer::kWidth, SdlRenderer::kHeight);
        painter.Paint();
    }

private:
    struct Frame {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // The logical screen at `scale` into the frame's own picture.
    bool Draw(Frame& f, float scale, const std::function<void()>& paint) {
        const int w = static_cast<int>(std::ceil(ScreenLayout::kWidth * scale)) + 1;
        const int h = static_cast<int>(std::ceil(ScreenLayout::kHeight * scale)) + 1;
        if (!f.texture || w != f.w || h != f.h) {
            if (f.texture) SDL_DestroyTexture(f.texture);
            f.texture = SDL_RenderTargetSupported(renderer_)
                            ? SDL_CreateTexture(renderer_, SdlRenderer::kPixelFormat, SDL_TEXTUREACCESS_TARGET, w, h)
                            : nullptr;
            f.w = w;
            f.h = h;
        }
        if (!f.texture || SDL_SetRenderTarget(renderer_, f.texture) != 0) return false;
        SDL_RenderSetScale(renderer_, scale, scale);
        paint();
        return true;
    }
    void End() {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_SetRenderDrawColor(renderer_, 10, 10, 13, 255);
        SDL_RenderClear(renderer_);
        for (const ScreenLayout::Piece& p : layout_.pieces) {
            const Frame& f = p.under ? under_ : full_;
            SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_NONE);
            // The game under an open panel stands back.
            const Uint8 shade = p.under ? 110 : 255;
            SDL_SetTextureColorMod(f.texture, shade, shade, shade);
            SDL_Rect src{static_cast<int>(std::lround(p.from.x * p.scale)), static_cast<int>(std::lround(p.from.y * p.scale)),
                         static_cast<int>(p.to.w), static_cast<int>(p.to.h)};
            src.w = std::min(src.w, f.w - src.x);
            src.h = std::min(src.h, f.h - src.y);
            SDL_Rect dst{static_cast<int>(p.to.x), static_cast<int>(p.to.y), src.w, src.h};
            // A panel's edge falls between pixels of the picture: its column is cut a pixel inside
            // it all round, so the pixel the edge half covers never shows what lies beside it.
            if (!p.under && layout_.HasUnder()) {
                src = {src.x + 1, src.y + 1, src.w - 2, src.h - 2};
                dst = {dst.x + 1, dst.y + 1, src.w, src.h};
            }
            SDL_RenderCopy(renderer_, f.texture, &src, &dst);
        }
    }

    SDL_Renderer* renderer_;
    Frame full_, under_;
    ScreenLayout layout_ = ScreenLayout::Make(SdlRenderer::kWidth, SdlRenderer::kHeight, {});
    bool fallback_ = false;
};

// A picture of `w` x `h` drawn offscreen with SDL's software renderer, as a screenshot and the
// drawing benchmark make it: the pictures and the font loaded, `draw` paints, then `keep` takes
// the finished picture (a PNG written from it). What could not be made, if anything.
std::optional<std::string> DrawPicture(World& world, int w, int h,
                                       const std::function<void(SDL_Renderer*, SdlRenderer&)>& draw,
                                       const std::function<std::optional<std::string>(SDL_Surface*)>& keep = {}) {
    std::string error;
    auto assets = std::make_unique<Assets>();
    if (!assets->Load(world, error)) return error;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SdlRenderer::kPixelFormat);
    if (!surface) return std::string("cannot make the picture: ") + SDL_GetError();
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return std::string("cannot draw the picture: ") + SDL_GetError();
    }
    assets->Attach(r);
    {
        SdlRenderer painter(r, assets->atlas, assets->text);
        draw(r, painter);
    }
    assets->Attach(nullptr);
    SDL_DestroyRenderer(r);
    std::optional<std::string> kept = keep ? keep(surface) : std::nullopt;
    SDL_FreeSurface(surface);
    return kept;
}

}  // namespace

void SdlFrontEnd::ShowError(const std::string& text) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && (SDL_strcmp(asked, "dummy") == 0 || SDL_strcmp(asked, "offscreen") == 0)) return;
    const std::string message = ValidUtf8(text);  // it names the data directory, whatever its bytes
    // The game's own window first: it looks the same on any desktop. SDL's message box only where
    // that cannot be shown (no font of the game's).
    if (ErrorWindow::Show(message)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvik", message.c_str(), nullptr);
}

int SdlFrontEnd::Fail(const std::string& message) {
    error_ = message;
    std::cerr << "zarvik: " << message << "\n";
    return 1;
}

// The window while it is open: SDL's video, the pictures and the font, the renderer, the sound.
struct SdlFrontEnd::Window {
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    };
    FrameDriver* driver = nullptr;
    SdlOptions options;
    Uint64 ticksPerSecond = 0;
    Uint64 started = 0;
    std::unique_ptr<SdlQuit> quitAtEnd;  // last to go
    std::unique_ptr<Assets> assets;
    SdlWindow window;
    std::unique_ptr<SdlRenderer> painter;
    SdlAudio audio;
    AudioBackend* previousAudio = nullptr;
    std::function<void()> previousQuit;
    bool servicesTaken = false;
    SdlInput input;
    std::unique_ptr<Composer> composer;
    // The picture in the window and whether it must be drawn again whatever it shows (the
    // window was uncovered, resized or its textures were lost).
    uint64_t shown = 0;
    bool stale = true;
    bool drawEveryFrame = false;
    uint64_t frame = 0;
    std::unique_ptr<ShownWorld> instead;                  // shown in place of the game, while there is one
    std::function<std::unique_ptr<ShownWorld>()> toShow;  // made at the next shown frame

    // Pointer events come in window points; the layout turns them into the logical screen's.
    std::pair<int, int> OutputSize() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(window.renderer(), &w, &h) != 0) SDL_GetWindowSize(window.window(), &w, &h);
        return {w, h};
    }

    ~Window() {
        // The world outlives the window: its sources must not reach a closed device.
        if (servicesTaken) {
            driver->world().services().audio = previousAudio;
            driver->world().services().quit = previousQuit;
        }
        audio.Close();
        composer.reset();
        painter.reset();
        assets.reset();
    }
};

SdlFrontEnd::SdlFrontEnd() = default;
SdlFrontEnd::~SdlFrontEnd() = default;

int SdlFrontEnd::Run(FrameDriver& driver, const SdlOptions& options) {
    if (!Open(driver, options)) return 1;
    const Uint64 ticksPerSecond = open_->ticksPerSecond;
    const auto frameTicks = static_cast<Uint64>(static_cast<double>(ticksPerSecond) * FrameDriver::kFrameSeconds);
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!ShowFrame()) break;
        // Vsync may hold the frame already; otherwise (or on a fast display) sleep out the rest.
        const Uint64 spent = SDL_GetPerformanceCounter() - start;
        if (spent < frameTicks) {
            auto ms = static_cast<Uint32>((frameTicks - spent) * 1000 / ticksPerSecond);
            if (ms > 0) SDL_Delay(ms);
        }
    }
    Close();
    return 0;
}

bool SdlFrontEnd::Open(FrameDriver& driver, const SdlOptions& options) {
    World& world = driver.world();
    error_.clear();
    open_.reset();
    auto w = std::make_unique<Window>();
    w->driver = &driver;
    w->options = options;
    w->ticksPerSecond = SDL_GetPerformanceFrequency();
    w->started = SDL_GetPerformanceCounter();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    // The click that gives the window the focus is a tap too, under any window manager.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return Fail(std::string("cannot start the video system: ") + SDL_GetError()) == 0;
    w->quitAtEnd = std::make_unique<Window::SdlQuit>();
    // Without a display SDL falls back on drivers that show nothing: the game would play on in a
    // window nobody can see. A driver the player asked for by name stands.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (video && (!asked || !*asked) && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0))
        return Fail(kNoDisplay) == 0;

    std::string error;
    w->assets = std::make_unique<Assets>();
    if (!w->assets->Load(world, error)) return Fail(error) == 0;
    if (!w->window.Open(options.title, options.fullscreen, options.vsync, error, options.width, options.height))
        return Fail(error) == 0;
    w->window.SetIcon(w->assets->atlas, "icon");
    w->assets->Attach(w->window.renderer());
    w->painter = std::make_unique<SdlRenderer>(w->window.renderer(), w->assets->atlas, w->assets->text);

    w->audio.log = LogTo(world);
    w->previousAudio = world.services().audio;
    w->previousQuit = world.services().quit;
    w->servicesTaken = true;
    if (w->audio.Open()) world.services().audio = &w->audio;
    // The pause panel's QUIT closes the window (the game is saved at every turn cycle).
    Window* open = w.get();
    world.services().quit = [open] { open->input.quit = true; };
    w->composer = std::make_unique<Composer>(w->window.renderer());
    w->input.toLogical = [open](Vec2 p) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(open->window.window(), &ww, &wh);
        auto [ow, oh] = open->OutputSize();
        const float fx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
        const float fy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
        return open->composer->layout().ToLogical({p.x * fx, p.y * fy});
    };
    open_ = std::move(w);
    return true;
}

void SdlFrontEnd::Show(std::function<std::unique_ptr<ShownWorld>()> make) {
    if (open_) open_->toShow = std::move(make);
}

bool SdlFrontEnd::showing() const {
    return open_ && open_->instead;
}

bool SdlFrontEnd::ShowFrame() {
    if (!open_) return false;
    Window& w = *open_;
    if (w.toShow) {
        auto make = std::move(w.toShow);
        w.toShow = nullptr;
        if (auto made = make()) {
            w.instead = std::move(made);
            w.stale = true;
        }
    }
    FrameDriver& driver = *w.driver;
    World& world = w.instead ? w.instead->world() : driver.world();
    const SdlOptions& options = w.options;
    if (options.maxFrames != 0 && w.frame >= options.maxFrames) return false;
    SDL_Event e;
    {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.window.window(), &ww, &wh);
        w.input.windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
    }
    // A window put out of sight pauses whoever takes the keys: Esc may be the game's own key.
    bool pause = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
            w.stale = true;
        if (options.pauseWhenHidden && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN)
            pause = true;
        w.input.Handle(e);
    }
    if (w.input.quit) return false;
    if (w.input.fullscreenPressed) {
        w.input.fullscreenPressed = false;
        w.window.ToggleFullscreen();
        w.stale = true;
    }
    if (w.instead) {
        for (const std::string& k : w.input.keys) w.instead->Key(k);
    } else if (options.onKey) {
        for (const std::string& k : w.input.keys) options.onKey(k);
    } else {
        pause = pause || w.input.pausePressed;
    }
    w.input.pausePressed = false;
    w.input.keys.clear();
    if (pause && !w.instead) PressPause(world, w.input);  // once, however many asked for it
    w.input.Fill(world.input);
    world.input.hover = w.input.hover;
    if (w.instead) {
        if (!w.instead->Frame()) {
            // Over: the game again, as it was left.
            w.instead.reset();
            w.stale = true;
            return true;
        }
    } else {
        if (options.onFrame) options.onFrame(world, w.frame);
        StepShownFrame(driver, GameSettings(world.services().prefs).animationSpeed());
    }
    if (AudioManager* am = AudioManager::instance()) w.audio.SetSwitches(am->musicOn, am->fxOn);

    // A frame that shows what the window already shows is neither drawn nor presented: the
    // menu at rest costs next to nothing.
    const ScreenForm form = options.form ? options.form(world) : ScreenForm{};
    const uint64_t picture = w.painter->Prepare(world, form.panels);
    {
        auto [ow, oh] = w.OutputSize();
        if (w.composer->Layout(ow, oh, form)) w.stale = true;
    }
    if (w.stale || w.drawEveryFrame || picture != w.shown) {
        w.composer->Paint(*w.painter);
        SDL_RenderPresent(w.window.renderer());
        w.shown = picture;
        w.stale = false;
    } else {
        w.audio.MakeNext();  // a still frame: time to make a sound ahead of its first play
    }
    if (w.frame == 0) {
        const Uint64 ms = (SDL_GetPerformanceCounter() - w.started) * 1000 / w.ticksPerSecond;
        world.services().log.Log("first frame shown " + std::to_string(ms) + " ms after the front end started");
    }
    ++w.frame;
    return true;
}

void SdlFrontEnd::Close() {
    open_.reset();
}

void SdlFrontEnd::DrawEveryFrame(bool on) {
    if (open_) open_->drawEveryFrame = on;
}

bool SdlFrontEnd::WindowPoint(Vec2 logical, Vec2& window) const {
    if (!open_ || !open_->composer->layout().ToWindow(logical, window)) return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(open_->window.window(), &ww, &wh);
    auto [ow, oh] = open_->OutputSize();
    if (ow <= 0 || oh <= 0) return false;
    window = {window.x * static_cast<float>(ww) / static_cast<float>(ow),
              window.y * static_cast<float>(wh) / static_cast<float>(oh)};
    return true;
}

bool SdlFrontEnd::DrawOffscreen(World& world, int times) {
    error_.clear();
    auto error =
        DrawPicture(world, SdlRenderer::kWidth, SdlRenderer::kHeight, [&](SDL_Renderer* r, SdlRenderer& painter) {
            for (int i = 0; i < times; ++i) {
                painter.Draw(world);
                SDL_RenderPresent(r);
            }
        });
    if (error) return Fail(*error) == 0;
    return true;
}

bool SdlFrontEnd::Screenshot(FrameDriver& driver, int frames, const std::string& png, int width, int height,
                             const std::function<ScreenForm(const World&)>& formOf) {
    World& world = driver.world();
    error_.clear();
    pictureUnwritten_ = false;
    driver.Frames(static_cast<uint64_t>(frames < 0 ? 0 : frames));
    if (width <= 0 || height <= 0) {
        width = SdlRenderer::kWidth;
        height = SdlRenderer::kHeight;
    }
    auto draw = [&](SDL_Renderer* r, SdlRenderer& painter) {
        Composer composer(r);
        const ScreenForm form = formOf ? formOf(world) : ScreenForm{};
        composer.Layout(width, height, form);
        painter.Prepare(world, form.panels);
        composer.Paint(painter);
        SDL_RenderPresent(r);
    };
    auto save = [&](SDL_Surface* picture) -> std::optional<std::string> {
#ifdef ZARVIK_HAVE_PNG
        // Closed by hand: what the system refuses at the close (a full disk) is a failure too.
        SDL_RWops* out = SDL_RWFromFile(png.c_str(), "wb");
        const bool saved = out && IMG_SavePNG_RW(picture, out, 0) == 0;
        const bool closed = out && SDL_RWclose(out) == 0;
        if (saved && closed) return std::nullopt;
        pictureUnwritten_ = true;
        return "cannot write " + png + ": " + SDL_GetError();
#else
        (void)picture;
        return "cannot write " + png + ": this build writes no PNG";
#endif
    };
    if (auto error = DrawPicture(world, width, height, draw, save)) {
        Fail(*error);
        return false;
    }
    return true;
}

}  // namespace zarvik
