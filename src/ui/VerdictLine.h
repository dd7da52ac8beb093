#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

class GameOverManager;

// What became of the player's run on the games service, said where he looks: on the game-over
// panel while the run is sent and verified ("SENDING THE RUN...", "VERIFYING THE RUN...",
// "VERIFIED: 12TH OF 340 TODAY", "NOT VERIFIED: UPDATE THE GAME", or why it is not ranked), and
// on the menu at the next launch for a verdict that came after the game was closed. A verdict
// shown is told: it is not said again. Nothing shows without a games service on a server.
class VerdictLine : public Component {
public:
    ComponentRef<GameOverManager> gameOver;
    ComponentRef<TextLabel> panelLine;  // on the game-over panel
    ComponentRef<TextLabel> menuLine;   // on the menu, over no game

    void Update() override;

    // The panel's line for the run that ended last in this launch; "" when there is none.
    std::string PanelText();
    // The menu's line for a verdict not yet told; "" when there is none.
    std::string MenuText();

private:
    bool runSeen_ = false;  // a run has ended in this launch: the menu says nothing of older ones
};

}  // namespace zarvik
