#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/Button.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "frontend/sdl/SdlFrontEnd.h"

namespace zarvik {
namespace {

// The windowed loop on SDL's dummy video and audio drivers: a real window, no screen.
class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest() : services(prefs, 1), world(services) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    PrefStore prefs;
    Services services;
    World world;
    FrameDriver driver{world};
    SdlFrontEnd front;
};

TEST_F(FrontEndTest, RunsFramesFeedsTheHookAndLeavesNoAudioBehind) {
    SdlOptions o;
    o.maxFrames = 12;
    uint64_t hooked = 0;
    o.onFrame = [&](World& w, uint64_t frame) {
        EXPECT_EQ(frame, hooked++);
        EXPECT_EQ(w.input.touchCount, 0);  // nobody touches the dummy window
        w.input.touchCount = 1;            // a bot's touch goes through to the step
        w.input.touches[0] = {TouchPhase::Began, {10, 10}};
    };
    ASSERT_EQ(front.Run(driver, o), 0) << front.lastError();
    EXPECT_EQ(hooked, 12u);
    EXPECT_EQ(world.time().frameCount, 12u);
    EXPECT_NEAR(world.time().time, 12.0 / 60.0, 1e-4);
    EXPECT_EQ(services.audio, nullptr);
}

TEST_F(FrontEndTest, EscapeTapsAShownInteractivePauseButtonOnly) {
    GameObject& o = world.CreateObject("PauseButton");
    Button& pause = o.AddComponent<Button>("II", UiRect{480, 10, 50, 50});
    int clicks = 0;
    pause.AddListener([&] { ++clicks; });
    std::vector<std::pair<uint64_t, Touch>> seen;  // what the game (and a recorder) got
    SdlOptions opt;
    opt.maxFrames = 12;
    opt.onFrame = [&](World& w, uint64_t frame) {
        if (w.input.touchCount > 0) seen.push_back({frame, w.input.touches[0]});
        if (frame == 0) PushKey(SDLK_ESCAPE);  // seen on the next frame: pressed then, released after
        if (frame == 4) {
            pause.interactable = false;
            PushKey(SDLK_ESCAPE);
        }
        if (frame == 7) {
            pause.interactable = true;
            o.SetActive(false);
            PushKey(SDLK_ESCAPE);
        }
    };
    ASSERT_EQ(front.Run(driver, opt), 0) << front.lastError();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 1u);
    EXPECT_EQ(seen[0].second.phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].second.position, (Vec2{505, 35}));
    EXPECT_EQ(seen[1].first, 2u);
    EXPECT_EQ(seen[1].second.phase, TouchPhase::Ended);
}

// A window put out of sight presses the pause as Esc does, also where the keys go to the game's
// own key handling (which then takes Esc), and only once when Esc comes in the same frame.
TEST_F(FrontEndTest, AHiddenWindowPressesThePauseOnceWithTheKeysHandledOrNot) {
    for (bool keysHandled : {false, true}) {
        SCOPED_TRACE(keysHandled ? "keys to the game" : "Esc for the pause");
        World w(services);
        FrameDriver d(w);
        Button& pause = w.CreateObject("PauseButton").AddComponent<Button>("II", UiRect{480, 10, 50, 50});
        int clicks = 0;
        pause.AddListener([&] { ++clicks; });
        std::vector<std::string> keys;
        SdlOptions opt;
        opt.maxFrames = 8;
        opt.pauseWhenHidden = true;
        if (keysHandled) opt.onKey = [&](const std::string& k) { keys.push_back(k); };
        opt.onFrame = [&](World&, uint64_t frame) {
            if (frame != 0) return;
            SDL_Event hidden{};
            hidden.type = SDL_WINDOWEVENT;
            hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
            SDL_PushEvent(&hidden);
            PushKey(SDLK_ESCAPE);
        };
        ASSERT_EQ(front.Run(d, opt), 0) << front.lastError();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(keys, keysHandled ? std::vector<std::string>{"esc"} : std::vector<std::string>{});
    }
}

TEST_F(FrontEndTest, ClosingTheWindowEndsTheRun) {
    SdlOptions o;
    o.maxFrames = 600;
    o.onFrame = [&](World&, uint64_t frame) {
        if (frame == 3) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
    };
    ASSERT_EQ(front.Run(driver, o), 0) << front.lastError();
    EXPECT_EQ(world.time().frameCount, 4u);
}

}  // namespace
}  // namespace zarvik
