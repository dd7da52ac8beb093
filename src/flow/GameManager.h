#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// The game controller: the menu's start/continue, more-games and rate-the-game buttons, new
// game, continue, tutorial, pause and resume, the level change, and the turn scheduler that
// makes sure exactly one character holds the turn and saves the game at every new turn cycle.
class GameManager : public Component, public Singleton<GameManager> {
public:
    // Snapshots by tag taken at the start of the current turn cycle.
    std::vector<ObjectRef> enemies, bombs, mines, allieds;
    ObjectRef player;
    std::vector<ObjectRef> characters;  // the turn order of the current cycle
    int32_t turnIndex = 0;
    ObjectRef ACTIVECHARACTER;  // none: never set, cleared, or destroyed
    ObjectRef playBoard;        // root of the board display, switched on when a game starts
    ObjectRef gameOverManager;  // switched off at launch, on once a game is under way
    ObjectRef menu;
    ObjectRef infiniteL, infiniteR;  // menu badges of the endless mode
    int32_t holdPlayer = 0;          // coming turn cycles that leave the prisoner out
    int32_t level = 1;               // 0 in the tutorial
    bool turnManagerInstantiated = false;
    bool GAMESTART = false;
    bool GAMEPAUSED = false;
    bool SHOWTUTORIAL = false;
    ComponentRef<Button> startButtonL, startButtonR, moreGamesBtn, strL, strR;
    ComponentRef<Animator> menuAnimator;  // trigger "MoveMenu" slides the menu out or back
    std::string startLSp = "button_start_l", startRSp = "button_start_r";
    std::string contLSp = "button_continue_l", contRSp = "button_continue_r";
    bool gameSavedToLoad = false;
    bool INFINITE = false;
    std::string moreGamesString, rateTheGameString;

    uint64_t cyclesStarted = 0;  // turn cycles built since launch (for dumps and the bot)

    void Awake() override;
    void Start() override;
    void Update() override;

    void PrepareTurnManager();
    void SpawnNextTurn();
    void EndTurn();
    void HoldPlayerTurn(int32_t num);
    void GoNextLevel();
    void StartGame();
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
};

}  // namespace zarvik
