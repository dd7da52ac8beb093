/*
 * Answers questions about a running scene for callers outside it: where a hand slot lies, which
 * button a short name means and which one screen is in front. Apart from a constant name table it
 * keeps nothing of its own; it reads the answers afresh from the manager instances, the panels
 * found in the world and the references MainSceneRefs gives. When a manager or object is absent,
 * the answer is false, empty, null or the next screen that fits. Screen only puts into words what
 * ScreenShown decides.
 */
#include "scenes/GameQueries.h"

#include <map>

#include "cards/CardBoardManager.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "player/PlayerController.h"
#include "scenes/MainScene.h"
#include "ui/ConfirmPanel.h"
#include "ui/HistoryPanel.h"
#include "ui/IntroManager.h"
#include "ui/RecordsPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/TextEntryPanel.h"

namespace zarvik {

bool GameQueries::PlayerMayAim() {
    const GameManager* gm = GameManager::instance();
    return gm && gm->PlayerMayAim();
}

std::optional<Vec2> GameQueries::SlotPoint(int slot) {
    CardBoardManager* h = CardBoardManager::instance();
    if (!h) return std::nullopt;
    // Tested before the range check because the selected card's place is a field of its own, not
    // an entry of slots. An index below 0 or past the end of slots gives no point.
    if (slot == 5) return h->actionCardSlot.xy();
    if (slot < 0 || slot >= static_cast<int>(h->slots.size())) return std::nullopt;
    return h->slots[static_cast<size_t>(slot)].xy();
}

Button* GameQueries::FindButton(const World& w, const std::string& name) {
    // Built once, on the first call. The values are object names, so an object renamed where the
    // scene is built must be renamed here too, or its short name finds nothing.
    static const std::map<std::string, std::string> objects = {
        {"start", "StartButtonL"},
        {"pause", "PauseButton"},
        {"tips", "TipsButton"},
        {"close-tips", "CloseTipsButton"},
        {"retry", "RetryButton"},
        {"main-menu", "MainMenuButton"},
        {"restart", "RestartButton"},
        {"close-intro", "CloseIntroButton"},
        {"daily", "DailyButton"},
        {"history", "HistoryButton"},
        {"close-history", "CloseHistoryButton"},
        {"settings", "SettingsButton"},
        {"close-settings", "CloseSettingsButton"},
        {"records", "LeaderboardButton"},
        {"close-records", "CloseRecordsButton"},
        {"new-game", "NewGameButton"},
        {"music", "MusicSwitchButton"},
        {"sound", "SoundSwitchButton"},
        {"quit", "QuitButton"},
        {"yes", "ConfirmYesButton"},
        {"no", "CloseConfirmButton"},
        {"skip-tutorial", "SkipTutorialButton"},
        {"records-yours", "RecordsYoursTab"},
        {"records-all-time", "RecordsAllTimeTab"},
        {"records-today", "RecordsTodayTab"},
        {"watch", "WatchButton"},
        {"records-previous", "RecordsPreviousButton"},
        {"records-next", "RecordsNextButton"},
        {"name", "NameButton"},
        {"link-device", "LinkDeviceButton"},
        {"text-ok", "TextEntryOk"},
        {"text-delete", "TextEntryDelete"},
        {"text-cancel", "TextEntryCancel"},
    };
    auto it = objects.find(name);
    // The letters panel's keys: key-A ... key-Z, key-0 ... key-9, key-minus, key-dot, key-space.
    if (it == objects.end() && name.size() > 4 && name.starts_with("key-")) {
        // What follows the dash names the character: key-minus gives '-', key-7 gives '7', and a
        // single character is taken as it stands, case included. A longer word outside the three,
        // such as key-tab, ends as the zero character and finds no button.
        const std::string k = name.substr(4);
        const char c = k == "minus" ? '-' : k == "dot" ? '.' : k == "space" ? ' ' : k.size() == 1 ? k[0] : '\0';
        if (c == '\0') return nullptr;
        GameObject* key = w.FindByName(TextEntryPanel::KeyName(c));
        return key ? key->GetComponent<Button>() : nullptr;
    }
    // Null covers an unknown name, an object this world lacks and an object without a Button; the
    // caller cannot tell which.
    if (it == objects.end()) return nullptr;
    GameObject* o = w.FindByName(it->second);
    return o ? o->GetComponent<Button>() : nullptr;
}

// The first match wins, so the order of the tests is the rule: whatever lies in front must be
// asked before what it covers. Settings opened over a paused game reads as settings, and as paused
// again once its close button is hidden.
GameQueries::Shows GameQueries::ScreenShown(const World& w) {
    if (w.sceneName() == "LastScene") return Shows::ending;
    if (const IntroManager* intro = IntroManager::In(w); intro && intro->gameObject().activeInHierarchy())
        return Shows::intro;
    // A panel open over the menu or the game is the screen the player sees (its close button
    // shows), asked of the panels themselves: this is asked every frame.
    auto shows = [](const Button* close) { return close && close->gameObject().activeInHierarchy(); };
    if (const TextEntryPanel* p = TextEntryPanel::In(w); p && shows(p->cancelButton.get(w))) return Shows::letters;
    if (const ConfirmPanel* p = ConfirmPanel::In(w); p && shows(p->noButton.get(w))) return Shows::question;
    if (const RecordsPanel* p = RecordsPanel::In(w); p && shows(p->closeButton.get(w))) return Shows::records;
    if (const SettingsPanel* p = SettingsPanel::In(w); p && shows(p->closeButton.get(w))) return Shows::settings;
    if (const HistoryPanel* p = HistoryPanel::In(w); p && shows(p->closeButton.get(w))) return Shows::history;
    if (shows(MainSceneRefs().closeTipsButton.get(w))) return Shows::tips;
    // A finished game is known by a non-empty ending, not by its panel being active. It is asked
    // before the flags below, so it is reported even while GAMESTART or GAMEPAUSED is still set.
    GameObject* goObj = MainSceneRefs().gameOverManager.get();
    if (auto* g = goObj ? goObj->GetComponent<GameOverManager>() : nullptr; g && !g->ending().empty())
        return Shows::gameOver;
    const GameManager* gm = GameManager::instance();
    if (!gm) return Shows::menu;
    // Comes before the tutorial test, so a paused tutorial reads as paused. GAMEPAUSED without
    // GAMESTART falls through to the menu.
    if (gm->GAMESTART && gm->GAMEPAUSED) return Shows::paused;
    // The tutorial lasts until its overlay closes, also through its last step, which already
    // lets the door open as in a normal level.
    GameObject* overlay = MainSceneRefs().tutorialOverlay.get();
    if (gm->GAMESTART && (gm->SHOWTUTORIAL || (overlay && overlay->activeInHierarchy()))) return Shows::tutorial;
    if (gm->GAMESTART) return Shows::board;
    return Shows::menu;
}

std::string GameQueries::Screen(const World& w) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a value added to Shows without its word here.
    switch (ScreenShown(w)) {
        case Shows::intro:
            return "intro";
        case Shows::menu:
            return "menu";
        case Shows::tutorial:
            return "tutorial";
        case Shows::board:
            return "board";
        case Shows::paused:
            return "paused";
        case Shows::gameOver:
            return "gameOver";
        case Shows::ending:
            return "ending";
        case Shows::question:
            return "question";
        case Shows::records:
            return "records";
        case Shows::settings:
            return "settings";
        case Shows::history:
            return "history";
        case Shows::tips:
            return "tips";
        case Shows::letters:
            return "letters";
    }
    return "menu";
}

bool GameQueries::Tappable(const Button* b) {
    // Null is accepted, so a result of FindButton can be passed straight in.
    return b && b->Tappable();
}

}  // namespace zarvik
