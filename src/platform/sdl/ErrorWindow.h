#pragma once
#include <string>

namespace zarvik {

// A small window of the game's own that tells the player why it stops, in the game's font, for
// a desktop without a message system SDL can use (no dialog program, no X core fonts). It
// closes on a key, a click, its close button, or after a minute.
class ErrorWindow {
public:
    static constexpr unsigned kMaxMilliseconds = 60000;
    // False when no window can be shown (no display, no font).
    static bool Show(const std::string& message);
};

}  // namespace zarvik
