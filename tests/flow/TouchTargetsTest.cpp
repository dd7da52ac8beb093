// Every control a finger can reach, on every screen, is big enough for it and far enough from
// the next: at least 44 CSS pixels each way on a 390-wide phone, where the 540-wide logical
// screen is 390 CSS pixels wide (61 logical pixels), with room between two shown at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FlowHelpers.h"
#include "flow/GameManager.h"
#include "platform/UiEvents.h"
#include "scenes/ButtonGrid.h"

namespace zarvik {
namespace {

constexpr float kLeast = 44.0f * 540.0f / 390.0f;  // 60.9 logical pixels
constexpr float kRoom = 8.0f * 540.0f / 390.0f;     // 8 CSS pixels between two controls

// The buttons a tap can reach now: shown, interactive, and the one a touch on its middle takes.
std::vector<const Button*> Reachable(const TestGame& g) {
    std::vector<const Button*> out;
    for (ObjectHandle h : g.world->buttonObjects()) {
        GameObject* o = g.world->Get(h);
        const Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b || b->swallowsOnly || !b->enabled || !b->Tappable()) continue;
        if (UiEvents::ButtonAt(*g.world, {b->rect.cx(), b->rect.cy()}) == b) out.push_back(b);
    }
    return out;
}

// How far apart two rectangles are: 0 when they touch or overlap.
float Apart(const UiRect& a, const UiRect& b) {
    const float dx = std::max({0.0f, b.x - (a.x + a.w), a.x - (b.x + b.w)});
    const float dy = std::max({0.0f, b.y - (a.y + a.h), a.y - (b.y + b.h)});
    return std::max(dx, dy);
}

void Press(TestGame& g, const char* name) {
    g.TapButton(ButtonNamed(g, name));
    g.Step(40);
}

TEST(TouchTargets, EveryReachableControlIsAFingersSizeAndApartOnEveryScreen) {
    static_assert(ButtonGrid::kMinSide >= kLeast && ButtonGrid::kGap >= kRoom);
    struct Screen {
        const char* name;
        bool tutorialDone = true, intro = false, files = false;
        std::function<void(TestGame&)> reach;
    };
    auto playing = [](TestGame& g) {
        Press(g, "start");
        ASSERT_TRUE(g.UntilPlayerTurn());
    };
    auto saved = [](TestGame& g) {
        g.prefs.SetInt("SavedGame", 1);
        g.gm()->gameSavedToLoad = true;
        g.Step();
    };
    const Screen screens[] = {
        {"intro", true, true, false, [](TestGame&) {}},
        {"menu", true, false, false, [](TestGame&) {}},
        {"menu over a saved run", true, false, false, saved},
        {"question", true, false, false, [&](TestGame& g) { saved(g); Press(g, "new-game"); }},
        {"settings", true, false, true, [](TestGame& g) { Press(g, "settings"); }},
        {"history", true, false, false, [](TestGame& g) { Press(g, "history"); }},
        {"records", true, false, false, [](TestGame& g) { Press(g, "records"); }},
        {"board", true, false, false, playing},
        {"paused", true, false, false,
         [&](TestGame& g) {
             playing(g);
             g.services.quit = [] {};  // a window's pause panel: QUIT too
             Press(g, "pause");
             g.Step(130);  // GO ON rests two seconds after the start that began this game
         }},
        {"tips", true, false, false, [&](TestGame& g) { playing(g); Press(g, "tips"); }},
        {"tutorial", false, false, false, [](TestGame& g) { Press(g, "start"); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        TestGame g(1, s.tutorialDone, {}, s.intro);
        if (s.files) {
            // A front end that hands files over: the settings carry EXPORT and IMPORT.
            g.services.offerFile = [](const std::string&, const std::vector<uint8_t>&) {};
            g.services.pickFile = [] {};
            g.world->LoadSceneNow("MainScene");
        }
        g.Step();
        s.reach(g);
        const std::vector<const Button*> buttons = Reachable(g);
        EXPECT_FALSE(buttons.empty());
        for (const Button* b : buttons) {
            EXPECT_GE(b->rect.w, kLeast) << b->gameObject().name();
            EXPECT_GE(b->rect.h, kLeast) << b->gameObject().name();
            for (const Button* other : buttons) {
                if (other == b) continue;
                EXPECT_GE(Apart(b->rect, other->rect), kRoom)
                    << b->gameObject().name() << " and " << other->gameObject().name();
            }
        }
    }
}

}  // namespace
}  // namespace zarvik
