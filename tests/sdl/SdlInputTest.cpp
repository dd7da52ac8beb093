/*
 * Feeds hand-built SDL events to an SdlInput frame by frame and checks the one touch the game
 * would read. Frame() passes the events to Handle, then has Fill write that frame's touch. The
 * SdlInput lives in the fixture, so a press made in one call is still held in the next, and the
 * order of Frame() calls is the timeline.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "frontend/sdl/SdlInput.h"

namespace zarvik {
namespace {

// Motion and button events keep their data in different members of the SDL_Event union, so the
// type decides which is filled. Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's mouse
// copy of a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y are fractions of the screen from 0 to 1, as SDL reports fingers, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // One frame: the events that arrived since the last, then the touch the game sees.
    Input Frame(std::initializer_list<SDL_Event> events) {
        for (auto& e : events) in.Handle(e);
        Input i;
        in.Fill(i);
        return i;
    }
    // A failed ASSERT_EQ leaves only this helper, so GetTouch(0) is not read without a touch, and
    // the calling test goes on.
    static void ExpectTouch(const Input& i, TouchPhase phase, float x, float y) {
        ASSERT_EQ(i.touchCount, 1);
        EXPECT_EQ(i.GetTouch(0).phase, phase);
        EXPECT_FLOAT_EQ(i.GetTouch(0).position.x, x);
        EXPECT_FLOAT_EQ(i.GetTouch(0).position.y, y);
    }
    SdlInput in;
};

TEST_F(SdlInputTest, MouseDragIsBeganMovedStationaryEnded) {
    EXPECT_EQ(Frame({}).touchCount, 0);
    ExpectTouch(Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)}), TouchPhase::Began, 100, 200);
    // Two motions in one frame give one Moved at the last position.
    ExpectTouch(Frame({Mouse(SDL_MOUSEMOTION, 110, 200), Mouse(SDL_MOUSEMOTION, 130, 205)}), TouchPhase::Moved, 130, 205);
    ExpectTouch(Frame({}), TouchPhase::Stationary, 130, 205);
    ExpectTouch(Frame({Mouse(SDL_MOUSEBUTTONUP, 131, 206)}), TouchPhase::Ended, 131, 206);
    EXPECT_EQ(Frame({}).touchCount, 0);
}

TEST_F(SdlInputTest, QuickClickStillShowsBothEdges) {
    // Press, slide and release between two frames: the game sees each on its own frame.
    ExpectTouch(Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 60, 20), Mouse(SDL_MOUSEBUTTONUP, 60, 20),
                       Mouse(SDL_MOUSEBUTTONDOWN, 300, 400)}),
                TouchPhase::Began, 10, 20);
    // The slide and release wait their turn, and the second press waits until the first touch has
    // ended.
    ExpectTouch(Frame({}), TouchPhase::Moved, 60, 20);
    ExpectTouch(Frame({}), TouchPhase::Ended, 60, 20);
    ExpectTouch(Frame({}), TouchPhase::Began, 300, 400);
}

TEST_F(SdlInputTest, FingerIsTheTouchAndItsMouseCopyIsIgnored) {
    // On the 540 x 960 screen, 0.5 * 540 = 270 and 0.25 * 960 = 240.
    ExpectTouch(Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)}),
                TouchPhase::Began, 270, 240);
    // A second finger and the copied mouse motion change nothing.
    ExpectTouch(Frame({Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID),
                       Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)}),
                TouchPhase::Stationary, 270, 240);
    ExpectTouch(Frame({Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f)}), TouchPhase::Moved, 324, 240);
    // The release brings its own position: y goes from 240 to 480 with no motion before it.
    ExpectTouch(Frame({Finger(SDL_FINGERUP, 7, 0.6f, 0.5f)}), TouchPhase::Ended, 324, 480);
}

TEST_F(SdlInputTest, LosingTheWindowCancelsAHeldTouch) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 50, 50)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ExpectTouch(Frame({focus}), TouchPhase::Cancelled, 50, 50);
    // The release that follows belongs to no touch.
    EXPECT_EQ(Frame({Mouse(SDL_MOUSEBUTTONUP, 50, 50)}).touchCount, 0);
}

TEST_F(SdlInputTest, KeysAndCloseAreNoted) {
    SDL_Event esc{}, f11{}, quit{};
    esc.type = f11.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    f11.key.keysym.sym = SDLK_F11;
    quit.type = SDL_QUIT;
    // The flags are read after Fill has run, so Fill must leave them set.
    Frame({esc, f11});
    EXPECT_TRUE(in.pausePressed);
    EXPECT_TRUE(in.fullscreenPressed);
    EXPECT_FALSE(in.quit);
    Frame({quit});
    EXPECT_TRUE(in.quit);
}

}  // namespace
}  // namespace zarvik
