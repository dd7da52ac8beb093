#pragma once
#include <string>

namespace zarvik {

// A small window of the game's own that tells the player why it stops, in the game's font: the
// same on every desktop, whatever fonts its X server has (SDL's own X11 message box needs the
// server's legacy core fonts, and its title is not one every tool reads). It closes on a key, a
// click, its close button, or after a minute.
class ErrorWindow {
public:
    static constexpr unsigned kMaxMilliseconds = 60000;
    // False when no window can be shown (no display, no font).
    static bool Show(const std::string& message);
};

}  // namespace zarvik
