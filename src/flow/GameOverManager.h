#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/Cell.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/LayerMask.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

namespace zarvik {

class CardController;

// Watches the prisoner on every frame of his turn (the game controller wakes it when he gets the
// turn, and it rests when he has it no more) and ends the game: he surrenders when he is
// closed in with no card that gets him out or his stamina is spent (the "prisoner" ending), and
// he dies when his lives are gone (the "died" ending). Two seconds later the panel slides in with
// the matching pictures, the score and the level; the saved game is forgotten, the board cleared,
// and the panel offers retry and the main menu.
//
// Its object is off at launch and comes on once a game is under way, so nothing is checked in the
// menu or in the tutorial; after that the gate on GAMESTART keeps it idle between games.
class GameOverManager : public Component {
  public:
    ObjectRef player;                  // the prisoner, looked up by his tag
    std::array<Cell, 4> directions{};  // his four neighbours, rebuilt at each check
    LayerMask enemyMask, wallMask, alliedMask;
    ComponentRef<CardController>
        actionCardScript;  // the selected card, kept from its last selection
    // The panel's picture, title and subtitle, and the pictures they show.
    ComponentRef<SpriteRenderer> vignette, title, subTitle;
    std::string dieSp, prisonerSp;             // titles
    std::string prisonerImageSp, diedImageSp;  // pictures
    std::string staminaSp, governSp;           // subtitles: out of stamina / every other ending
    ComponentRef<TextLabel> scoreText, levelText;
    ComponentRef<Button> retryButton, mainMenuButton;
    ComponentRef<Animator> panelAnimator;  // "GameOverTrigger" slides the panel in or out
    ComponentRef<Animator> menuAnimator;   // "MoveMenu" slides the main menu
    ObjectRef gameoverCanvas;

    void Start() override;
    void Update() override;
    // The prisoner holds the turn (or no longer does): it looks on from the next frame.
    void WatchTurn(bool on);

    void CheckPrisonerGameOver();
    void CheckPlayerLifes();

    // Button handlers.
    void GoToMainMenu();
    void RetryGame();
    // Called by the panel's animation.
    void EnableButtons();
    void DisableButtons();
    void CloseCanvas();

    // Which ending the panel shows ("" while none: "prisoner" or "died") and its subtitle
    // ("stamina" or "govern"), for dumps and tests.
    const std::string& ending() const { return ending_; }
    const std::string& subtitle() const { return subtitle_; }

  private:
    void PrisonerGameOver();
    void DieGameOver();
    void Surrender();
    // What both endings do once the prisoner's last animation has played.
    void ShowGameOver(const char* endingName, const std::string& imageSp,
                      const std::string& titleSp, bool outOfStamina);
    // A card in the hand or the kept selected card that opens a way out.
    bool HasWayOut(bool fourWalls) const;

    // What stands on his four neighbours, counted again only when his cell, the layers looked
    // at, or anything on them changed (the count is asked every frame of his turn).
    struct Around {
        Cell cell;
        uint32_t layers;
        uint64_t stamp;
        int characters;
        int walls;
    };
    std::optional<Around> around_;

    std::string ending_;
    std::string subtitle_;
    bool watching_ = false;
};

}  // namespace zarvik
