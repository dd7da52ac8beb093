#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The menu's lower rows, as its state asks. At launch over a saved run: NEW GAME beside RECORDS
// (the saved run is given up only after a question). While a game is paused under it (the pause
// panel): MUSIC and SOUND switches and, where the program can be left from (a desktop window),
// QUIT; the game is saved already. Links whose address is not configured are not shown.
class MenuRows : public Component, public Singleton<MenuRows> {
public:
    static constexpr const char* kNewGameQuestion = "START A NEW GAME?\nThe saved run will be lost.";

    ComponentRef<Button> newGame, records, music, sound, quit;
    ComponentRef<Button> moreGames, rateL, rateR;
    bool moreGamesLink = false, rateLink = false;  // an address is configured

    void Awake() override;
    void Update() override;

    // NEW GAME's tap: asks, then forgets the saved run and starts a new game.
    void NewGame();
    // A new game of any kind over a saved run: `start` runs at once when nothing is saved, else
    // once the player said yes.
    static void OverSavedRun(std::function<void()> start);

private:
    // What the rows are laid out from: laid again only when it changes.
    struct Shown {
        bool paused = false, saved = false, quit = false;
        uint64_t prefs = 0;  // the preference store's changes (the switches' labels)
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown Now() const;
    void Lay(const Shown& s);
    std::optional<Shown> shown_;
};

}  // namespace zarvik
