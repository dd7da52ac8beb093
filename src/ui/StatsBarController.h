#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/CardKinds.h"
#include "core/Singleton.h"
#include "core/StatsCues.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

namespace zarvik {

// The heads-up display of a game in progress: the prisoner's three hearts and his shield, the
// level, his stamina (red when it runs low), the score and the name of the action he aims. It
// carries the pause button and the tips button, which opens the tips board and pauses the game
// while it is open. It only reads state that others own.
class StatsBarController : public Component, public Singleton<StatsBarController>, public StatsCues {
public:
    static constexpr int kLowStamina = 20;  // at or below this the stamina shows red

    std::array<ComponentRef<SpriteRenderer>, 3> lifes;  // the hearts, left to right
    ComponentRef<SpriteRenderer> shield;
    std::string heartOn, heartOff;
    std::string shieldOn, shieldOff;
    ComponentRef<TextLabel> levelText, staminaText, scoreText, actionText;
    ComponentRef<Button> pauseButton, tipsButton, closeTipsButton;
    ObjectRef tutorial;  // the tutorial overlay: while it is on, it owns both buttons
    ComponentRef<Animator> tipsAnimator;  // bool "TipsOn" shows or hides the tips board

    void Awake() override;
    void Start() override;
    void Update() override;

    // Hearts and shield; also refreshed by the game controller at the end of every turn.
    void CheckPlayerStats() override;
    // The run on offer over the menu is another one now (an imported game): its values are read again.
    void SavedRunChanged() { saved_ = {}; }

private:
    void PauseGame();
    void ShowTips();
    void CloseTips();
    bool IsTheOne() const { return In(world()) == this; }
    // What the labels show, written again only when it changes (anything else that writes
    // them is the bar's own: the labels are its children).
    struct Shown {
        int32_t stamina = 0, level = 0, score = 0;
        CardSubject action = CardSubject::nothing;
        bool valid = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // Over the menu: with a game to continue, that game's level, score and stamina (read once a run
    // on offer); with none, a new run's.
    struct Saved {
        bool read = false, have = false;
        int32_t level = 0, score = 0, stamina = 0, lifes = 0;
        bool shield = false;
    } saved_;
    bool played_ = false;  // a game has run under this bar
    Shown shown_;
    struct Hearts {
        int32_t lives = 0;
        bool shield = false;
    };
    std::optional<Hearts> heartsShow_;
};

}  // namespace zarvik
