#pragma once
#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/Vec.h"
#include "platform/World.h"

namespace zarvik {

// Questions the front ends, scripts, the bot and tests ask of a running main scene.
class GameQueries {
public:
    // The prisoner holds the turn and may aim: alive, with stamina, not paused, no action running.
    static bool PlayerMayAim();
    // The world point of a hand slot (0..MAXCARDS-1) or of the selected-card slot (5).
    static std::optional<Vec2> SlotPoint(int slot);
    // A button by its script name: start, pause, tips, close-tips, retry, main-menu, restart,
    // close-intro, daily, history, close-history, settings, close-settings, records, close-records,
    // new-game, music, sound, quit, yes, no (the question's), skip-tutorial.
    static Button* FindButton(const World& w, const std::string& name);
    // Which screen a player sees: "intro", "menu", "tutorial", "board", "paused", "gameOver", "ending",
    // or the panel open over one of them: "question" (asked before a saved run is lost), "records",
    // "settings", "history", "tips".
    static std::string Screen(const World& w);
    // The same, for what asks it every frame.
    enum class Shows {
        intro,
        menu,
        tutorial,
        board,
        paused,
        gameOver,
        ending,
        question,
        records,
        settings,
        history,
        tips,
        letters
    };
    static Shows ScreenShown(const World& w);
    // The button is shown and can be tapped.
    static bool Tappable(const Button* b);
};

}  // namespace zarvik
