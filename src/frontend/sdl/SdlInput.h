#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

union SDL_Event;

namespace zarvik {

// The window's events as the game's first touch. The mouse stands in for a finger (left
// button down = Began, motion while down = Moved, held still = Stationary, up = Ended); a
// real finger works the same way. Every press and release is seen by the game for at least
// one frame, even when both arrive between two frames. It also notes the keys and the window
// close the front end acts on.
class SdlInput {
public:
    // Takes one event; mouse coordinates are already logical (the renderer's logical size),
    // finger coordinates are normalised to the logical screen.
    void Handle(const SDL_Event& e);
    // The touch of this frame.
    void Fill(Input& input);
    // A tap at `p` (press, then release on the next frame), as a finger would give it; nothing
    // while a real touch is down, so it never cuts one short.
    void Tap(Vec2 p);

    bool quit = false;
    bool pausePressed = false;       // Esc, until the front end takes it
    bool fullscreenPressed = false;  // F11, until the front end takes it
    // The game's keys pressed since the front end last took them, by their names (KeyNames).
    std::vector<std::string> keys;
    // Window points to logical ones, where the front end lays the screen out itself; without it
    // mouse points are taken as logical already. Fingers come normalised to `windowSize`.
    std::function<Vec2(Vec2)> toLogical;
    Vec2 windowSize{kWidth, kHeight};
    // Where the mouse rests with no button down (logical), for the hover texts; none once it left.
    std::optional<Vec2> hover;
    // The name of a key the game plays with, or "" (SDL's key code and modifiers).
    static std::string KeyName(int32_t sym, uint16_t mod);

    static constexpr float kWidth = 540;
    static constexpr float kHeight = 960;

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Edge {
        Kind kind;
        Vec2 position;
    };
    void Push(Kind k, Vec2 p) { queue_.push_back({k, p}); }
    Vec2 Mouse(int x, int y) const;
    Vec2 FingerAt(float x, float y) const;

    std::deque<Edge> queue_;
    bool down_ = false;
    Vec2 position_{};
    enum class Source { None, Mouse, Finger } source_ = Source::None;
    int64_t finger_ = 0;
};

}  // namespace zarvik
