/*
 * Turns SDL's events into one touch that the game reads frame by frame. Handle and Tap push
 * presses, moves and lifts as edges, and Fill later takes them from queue_, at most one press or
 * lift per call. Two states run side by side: source_ is the device holding the press as events
 * arrive, while down_ and position_ are what the game has been told so far, which may lag behind.
 * Key presses bypass the queue as flags and names that the front end's loop reads.
 */
#include "frontend/sdl/SdlInput.h"

#include <SDL.h>

namespace zarvik {

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_KEYDOWN:
            // A held key counts once; without this, holding F11 would switch the full screen back
            // and forth.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) pausePressed = true;
            if (e.key.keysym.sym == SDLK_F11) fullscreenPressed = true;
            if (std::string name = KeyName(e.key.keysym.sym, e.key.keysym.mod); !name.empty()) keys.push_back(name);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's copies of them as mouse events are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // While a finger holds the touch the mouse cannot start another, and its release is
            // ignored below for the same reason.
            if (source_ != Source::None) break;
            source_ = Source::Mouse;
            hover.reset();
            Push(Kind::Down, Mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (source_ == Source::None) hover = Mouse(e.motion.x, e.motion.y);
            if (source_ != Source::Mouse) break;
            Push(Kind::Move, Mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (source_ != Source::Mouse) break;
            // Freed before the game has seen the lift, so a quick second press can already queue
            // behind it.
            source_ = Source::None;
            Push(Kind::Up, Mouse(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            if (source_ != Source::None) break;  // the first finger is the touch; others are ignored
            source_ = Source::Finger;
            finger_ = e.tfinger.fingerId;
            Push(Kind::Down, FingerAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) break;
            Push(Kind::Move, FingerAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) break;
            source_ = Source::None;
            Push(Kind::Up, FingerAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_WINDOWEVENT:
            // Losing the window mid-gesture cancels the touch rather than leaving it held.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) hover.reset();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && source_ != Source::None) {
                // The button or finger may still be down: with no source, its later moves and
                // release are dropped.
                source_ = Source::None;
                Push(Kind::Cancel, position_);
            }
            break;
        default: break;
    }
}

Vec2 SdlInput::Mouse(int x, int y) const {
    const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    return toLogical ? toLogical(p) : p;
}

Vec2 SdlInput::FingerAt(float x, float y) const {
    // SDL gives finger positions as fractions of the window: 0.5 across a window 800 points wide
    // becomes 400 before toLogical. windowSize must therefore be current before events are
    // handled.
    if (!toLogical) return {x * kWidth, y * kHeight};
    return toLogical({x * windowSize.x, y * windowSize.y});
}

// An empty name means the key is not one of the game's, and Handle drops it. Shift changes only
// Tab's name.
std::string SdlInput::KeyName(int32_t sym, uint16_t mod) {
    switch (sym) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_w:
            return "w";
        case SDLK_a:
            return "a";
        case SDLK_s:
            return "s";
        case SDLK_d:
            return "d";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_1:
        case SDLK_KP_1:
            return "1";
        case SDLK_2:
        case SDLK_KP_2:
            return "2";
        case SDLK_3:
        case SDLK_KP_3:
            return "3";
        case SDLK_4:
        case SDLK_KP_4:
            return "4";
        case SDLK_5:
        case SDLK_KP_5:
            return "5";
        case SDLK_ESCAPE:
            return "esc";
        case SDLK_TAB:
            return (mod & KMOD_SHIFT) ? "shift-tab" : "tab";
        default:
            return "";
    }
}

void SdlInput::Tap(Vec2 p) {
    // Dropped while a press is held or the game has yet to see its lift, so a tap never cuts into
    // another touch.
    if (source_ != Source::None || down_) return;
    Push(Kind::Down, p);
    Push(Kind::Up, p);
}

void SdlInput::Fill(Input& input) {
    input.Clear();
    if (!down_) {
        // Look for the next press; moves and releases without one mean nothing.
        while (!queue_.empty() && queue_.front().kind != Kind::Down) queue_.pop_front();
        if (queue_.empty()) return;
        position_ = queue_.front().position;
        queue_.pop_front();
        down_ = true;
        input.touchCount = 1;
        input.touches[0] = {TouchPhase::Began, position_};
        return;
    }
    bool moved = false;
    while (!queue_.empty()) {
        // A copy, because the edge is still read after pop_front has removed it.
        Edge e = queue_.front();
        if (e.kind == Kind::Down) break;  // a new press waits for its own frame
        if (e.kind == Kind::Move) {
            queue_.pop_front();
            // Queued moves merge into one. Down, two moves and Up from a single poll give Began,
            // then Moved at the second move's place, then Ended, over three calls.
            moved = moved || !(e.position == position_);
            position_ = e.position;
            continue;
        }
        // The game sees where the finger went before it sees it lift.
        if (moved) break;
        queue_.pop_front();
        // A release (or a cancel) ends the touch this frame.
        if (e.kind == Kind::Up) position_ = e.position;
        down_ = false;
        input.touchCount = 1;
        input.touches[0] = {e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Cancelled, position_};
        return;
    }
    // A held touch is reported even when nothing arrived, as Stationary at its last position.
    input.touchCount = 1;
    input.touches[0] = {moved ? TouchPhase::Moved : TouchPhase::Stationary, position_};
}

}  // namespace zarvik
