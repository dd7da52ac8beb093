#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Vec.h"
#include "frontend/sdl/ScreenLayout.h"

namespace zarvik {

class FrameDriver;
class World;

// A hook run every shown frame after the window's input is in World::input and before the
// frame's game frames step: a test may replace the touches there.
using FrameHook = std::function<void(World& world, uint64_t frame)>;

struct SdlOptions {
    std::string title = "Zarvik";
    bool fullscreen = false;
    bool vsync = true;
    uint64_t maxFrames = 0;  // 0: until the window is closed
    FrameHook onFrame;
    // A window put out of sight (a browser tab in the background) presses pause as Esc does.
    bool pauseWhenHidden = false;
    int width = 0, height = 0;  // the window's first size in pixels; 0: the largest portrait that fits
    // What the screen shown asks of a wide window (the board's columns, a panel beside the game);
    // none: the portrait screen at every size.
    std::function<ScreenForm(const World&)> form;
    // The game's keys by name (KeyNames), as they are pressed; without it Esc presses the pause.
    std::function<void(const std::string& key)> onKey;
};

// What the window shows for a while in place of the game (a run being watched): a world of its
// own that steps itself, the game's world resting meanwhile. The window's finger reaches it in
// its World::input, the keys by name.
class ShownWorld {
public:
    virtual ~ShownWorld() = default;
    virtual World& world() = 0;
    // One shown frame, the window's touches in world().input: false once it is over.
    virtual bool Frame() = 0;
    virtual void Key(const std::string& name) = 0;
};

// The desktop front end: a window that shows the world and plays its sounds at 60 frames a
// second (a frame whose picture has not changed is not drawn again), the mouse or a finger as the
// first touch, Esc for the stats bar's pause, F11 for the full screen. The debug log notes when
// the first frame was shown. Screenshot draws the same picture offscreen, without a window.
// Every game frame goes through the frame driver: the window's touches are what its source
// finds in World::input when it has none of its own (the bot's replace them).
class SdlFrontEnd {
public:
    SdlFrontEnd();
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Plays until the window closes (or `maxFrames`); 0 on a normal end, 1 when there is no
    // display to show a window on, or the window, the assets or the font are missing (the
    // reason on standard error and in lastError()).
    int Run(FrameDriver& driver, const SdlOptions& options);

    // Run in three pieces, for a host that owns the loop and calls back once a frame (the
    // browser's): Open makes the window (false with lastError() when it cannot), ShowFrame
    // takes the frame's events, plays its game frames through the driver and shows the picture
    // when it changed (false once the window was closed or `maxFrames` were shown), Close lets
    // the window go.
    bool Open(FrameDriver& driver, const SdlOptions& options);
    bool ShowFrame();
    void Close();
    // Draws every shown frame, changed or not: what a benchmark of the drawing needs.
    void DrawEveryFrame(bool on);
    // Shows what `make` makes, from the next shown frame (between two of the game's frames, never
    // inside one) until its Frame says it is over, then the game again (while a window is open).
    void Show(std::function<std::unique_ptr<ShownWorld>()> make);
    bool showing() const;
    // Where the open window shows a point of the logical screen, in the window's points (those
    // of its mouse and touch events), as it was laid out last; false where it shows none.
    bool WindowPoint(Vec2 logical, Vec2& window) const;

    // Runs `frames` frames through the driver, then draws the world with SDL's software renderer
    // and saves it as a PNG: 540 x 960, or the window size given, laid out as a window of that
    // size shows it (`form`: what the screen then shown asks of a wide window).
    bool Screenshot(FrameDriver& driver, int frames, const std::string& png, int width = 0, int height = 0,
                    const std::function<ScreenForm(const World&)>& form = {});

    // Draws the world `times` times with the software renderer, offscreen, as a screenshot
    // does (the pictures are made once): what the drawing benchmark measures.
    bool DrawOffscreen(World& world, int times);

    const std::string& lastError() const { return error_; }
    // The last screenshot was drawn but its file could not be written (a full disk, /dev/full,
    // no such folder).
    bool pictureUnwritten() const { return pictureUnwritten_; }

    // A message box for a player who started the game from his desktop and would not see its
    // standard error (the message is on standard error as well). Nothing shows without a display.
    static void ShowError(const std::string& message);
    static constexpr const char* kNoDisplay = "no display: run from a desktop session, or use --headless";

private:
    struct Window;  // what an open window holds
    int Fail(const std::string& message);
    std::string error_;
    bool pictureUnwritten_ = false;
    std::unique_ptr<Window> open_;
};

}  // namespace zarvik
