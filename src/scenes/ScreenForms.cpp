#include "scenes/ScreenForms.h"

#include <string>
#include <vector>

#include "scenes/GameQueries.h"
#include "scenes/PanelPlaces.h"

namespace zarvik {

namespace {
// Every panel's object: the game under an open panel is drawn without them.
const std::vector<std::string> kPanels = {"Menu",         "TipsBoard",    "GameOverPanel", "RecordsPanel",
                                          "SettingsPanel", "HistoryPanel", "ConfirmPanel"};

ScreenForm Panel(const UiRect& place) {
    return {ScreenForm::Kind::Panel, place, &kPanels};
}
}  // namespace

ScreenForm ScreenForms::Of(const World& w) {
    const std::string screen = GameQueries::Screen(w);
    if (screen == "board" || screen == "tutorial") return {ScreenForm::Kind::Board, {}, &kPanels};
    if (screen == "records") return Panel(PanelPlaces::kRecords);
    if (screen == "history") return Panel(PanelPlaces::kHistory);
    if (screen == "tips") return Panel(PanelPlaces::kTips);
    if (screen == "gameOver") return Panel(PanelPlaces::kGameOver);
    if (screen == "menu" || screen == "paused" || screen == "settings" || screen == "question")
        return Panel(PanelPlaces::kMenu);
    return {};  // the intro and the ending: one picture for a tall screen
}

}  // namespace zarvik
