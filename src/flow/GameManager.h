#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameFlow.h"
#include "core/Singleton.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The game controller: the menu's start/continue, more-games and rate-the-game buttons, new
// game, continue, tutorial, pause and resume, the level change, and the turn scheduler: it keeps
// the turn cycle, hands the turn to one character at a time from its own frame step, and saves
// the game at every new turn cycle. Its flags, the turn holder and the turn and level operations
// are the GameFlow the board, the cards, the hazards, the characters and the save reach it by.
class GameManager : public Component, public Singleton<GameManager>, public GameFlow {
public:
    // Snapshots by tag taken at the start of the current turn cycle.
    std::vector<ObjectRef> enemies, bombs, mines, allieds;
    ObjectRef player;
    std::vector<ObjectRef> characters;  // the turn order of the current cycle
    int32_t turnIndex = 0;
    ObjectRef playBoard;        // root of the board display, switched on when a game starts
    ObjectRef gameOverManager;  // switched off at launch, on once a game is under way
    ObjectRef menu;
    ObjectRef infiniteL, infiniteR;  // menu badges of the endless mode
    int32_t holdPlayer = 0;          // coming turn cycles that leave the prisoner out
    bool turnManagerInstantiated = false;
    ComponentRef<Button> startButtonL, startButtonR, moreGamesBtn, strL, strR;
    ComponentRef<Animator> menuAnimator;  // trigger "MoveMenu" slides the menu out or back
    std::string startLSp = "button_start_l", startRSp = "button_start_r";
    std::string contLSp = "button_continue_l", contRSp = "button_continue_r";
    bool gameSavedToLoad = false;
    bool runContinued = false;  // the run under way came back from its save (not a new game)
    bool INFINITE = false;
    std::string moreGamesString, rateTheGameString;

    uint64_t cyclesStarted = 0;  // turn cycles built since launch (for dumps and the bot)
    // Runs begun since launch, for whoever follows one run from its start to its end (the games
    // service's verifier): new games and the tutorial, and saved games continued.
    uint64_t runsStarted = 0, runsContinued = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The prisoner holds the turn and may aim (PlayerController::MayAim).
    bool PlayerMayAim() const;

    void PrepareTurnManager() override;
    void SpawnNextTurn();
    void HoldPlayerTurn(int32_t num) override;
    // Nobody holds the turn any more; the next frame's handout goes on with the cycle.
    void TakeTurnBack();
    void GoNextLevel() override;
    void StartGame() override;
    void LoadGame();
    void ShowTutorial();
    void EnableGameOverManager();
    void PauseGame();
    void SaveGame();
    void StartOrContinueGame();
    void MoreGames();
    void RateTheGame();
    void StopButtons();
    void ResetButtons();
    void StartButtonImageChanger();
    // The saved game is given up (the player chose a new game over it): nothing to continue.
    void AbandonSavedGame();
    // Where runs are recorded for a games service, a new game starts in a scene loaded for it
    // (its start button pressed there) unless this one is fit: true when that is under way.
    bool StartsAfresh();

private:
    // The holder's step said its turn is over, or the holder is gone.
    void TurnOver() override { EndTurn(); }
    void EndTurn();
    // The turn goes to `next`; the game-over watcher looks on while it is the prisoner's.
    void Hand(const ObjectRef& next);
};

}  // namespace zarvik
