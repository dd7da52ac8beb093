#include "flow/LevelVariables.h"
#include "player/PlayerController.h"
#include "scenes/MainScene.h"
#include "ui/LeaderBoardManager.h"

namespace zarvik {

// Every game-wide static, back to its value at launch; run by every scene load so that a new
// scene (and every test) starts from a clean world.
void ResetGameStatics() {
    LevelVariables::ResetStatics();
    PlayerController::ResetStatics();
    LeaderBoardManager::ResetStatics();
}

}  // namespace zarvik
