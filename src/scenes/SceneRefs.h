#pragma once
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// What the parts of the main scene build and the scene then wires together.
struct SceneRefs {
    ObjectRef camera;                 // the main camera: Animator with trigger "Tilt", particles
    ObjectRef gameManager;            // GameManager + menu buttons' owner
    ObjectRef menu;                   // the menu panel: Animator with trigger "MoveMenu"
    ObjectRef boardManager;           // BoardManager; also the board display root (`playBoard`)
    ObjectRef boardContainer;         // parent of the level's objects
    ObjectRef hand;                   // CardBoardManager
    ObjectRef gameOverManager;        // GameOverManager, switched off at launch
    ObjectRef statsBar;               // StatsBarController
    ObjectRef tutorialOverlay;        // TutorialManager, switched off until the tutorial board
    ObjectRef saveManager, scoreManager, leaderBoardManager, audioManager;
    ComponentRef<Button> startButtonL, startButtonR, moreGamesBtn, strL, strR, showLeaderBoardBtn;
    ComponentRef<Button> dailyBtn, historyBtn, settingsBtn;  // the menu's second row
    // The menu's lower rows by state: NEW GAME over a saved run, the pause panel's switches and QUIT.
    ComponentRef<Button> newGameBtn, musicBtn, soundBtn, quitBtn;
    ComponentRef<Button> pauseButton, tipsButton, closeTipsButton;
    ObjectRef infiniteL, infiniteR;
};

}  // namespace zarvik
