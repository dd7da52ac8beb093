#include "scenes/ScreenForms.h"

#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "scenes/GameQueries.h"
#include "scenes/PanelPlaces.h"

namespace zarvik {

namespace {
// Every panel's object: the game under an open panel is drawn without them.
const std::vector<std::string> kPanels = {"Menu",          "TipsBoard",    "GameOverPanel", "RecordsPanel",
                                          "SettingsPanel", "HistoryPanel", "ConfirmPanel",  "TextEntryPanel"};

ScreenForm Panel(const UiRect& place) {
    return {ScreenForm::Kind::Panel, place, &kPanels};
}
}  // namespace

ScreenForm ScreenForms::Of(const World& w) {
    const std::string screen = GameQueries::Screen(w);
    if (screen == "board" || screen == "tutorial") return {ScreenForm::Kind::Board, {}, &kPanels};
    if (screen == "records") return Panel(PanelPlaces::kRecords);
    if (screen == "letters") return Panel(PanelPlaces::kLetters);
    if (screen == "history") return Panel(PanelPlaces::kHistory);
    if (screen == "tips") return Panel(PanelPlaces::kTips);
    if (screen == "gameOver") return Panel(PanelPlaces::kGameOver);
    if (screen == "question") {
        // Asked over the game in play (the tutorial's SKIP), it lies over the board in the board's
        // columns, as on a phone: a column cut round it would show the board a second time under
        // it. Asked over the menu, it takes the menu's column.
        const GameManager* gm = GameManager::instance();
        if (gm && gm->GAMESTART) return {ScreenForm::Kind::Board, {}, &kPanels};
        return Panel(PanelPlaces::kMenu);
    }
    if (screen == "menu" || screen == "paused" || screen == "settings") return Panel(PanelPlaces::kMenu);
    // The intro and the ending: their night beside their words.
    if (screen == "intro") return {ScreenForm::Kind::Board, {}, &kPanels, PanelPlaces::kIntroNightFoot};
    if (screen == "ending") return {ScreenForm::Kind::Board, {}, &kPanels, PanelPlaces::kEndingNightFoot};
    return {};
}

}  // namespace zarvik
