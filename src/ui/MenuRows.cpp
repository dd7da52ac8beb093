/*
 * Keeps the menu's rows in line with the game's state by polling. Update takes a snapshot through
 * Now each frame, compares it with the last one laid out and calls Lay only on a difference; the
 * buttons bound in Awake change the state and leave the redrawing to that comparison. A new game
 * passes through OverSavedRun, which puts the question before a saved run is given up.
 */
#include "ui/MenuRows.h"

#include "core/Globals.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "ui/ConfirmPanel.h"
#include "ui/GameSettings.h"
#include "ui/SettingsPanel.h"

namespace zarvik {

namespace {
constexpr UiRect kRecordsWide{60, 782, 420, 70};
// Only the third number differs: the shorter rectangle leaves room for NEW GAME while a saved run
// is offered.
constexpr UiRect kRecordsHalf{60, 782, 200, 70};

void Show(const ComponentRef<Button>& b, bool on) {
    if (Button* x = b.get())
        if (x->gameObject().activeSelf() != on) x->gameObject().SetActive(on);
}
}  // namespace

void MenuRows::Awake() {
    if (!RegisterSingleton(this)) return;
    ComponentRef<MenuRows> self(this);
    if (Button* b = newGame.get())
        b->AddListener([self] {
            if (MenuRows* m = self.get()) m->NewGame();
        });
    if (Button* b = music.get())
        b->AddListener([w = &world()] { SettingsPanel::ToggleSound(*w, GameSettings::Switch::Music); });
    if (Button* b = sound.get())
        b->AddListener([w = &world()] { SettingsPanel::ToggleSound(*w, GameSettings::Switch::Sound); });
    if (Button* b = quit.get())
        b->AddListener([w = &world()] {
            // The game was saved at the start of the turn cycle; nothing more to keep.
            DebugLogLine(*w, "Quit");
            if (auto& q = w->services().quit) q();
        });
    // Lays the rows at once: shown_ is still empty and equals no snapshot.
    Update();
}

void MenuRows::Update() {
    const Shown now = Now();
    if (shown_ == now) return;
    shown_ = now;
    Lay(now);
}

MenuRows::Shown MenuRows::Now() const {
    const GameManager* gm = GameManager::In(world());
    Shown s;
    s.paused = gm && gm->GAMESTART;  // the menu is over a game: the pause panel
    s.saved = gm && !gm->GAMESTART && gm->gameSavedToLoad;
    s.quit = static_cast<bool>(world().services().quit);
    // A switch tapped under the pause panel changes nothing else in the snapshot; this count is
    // what makes Lay write its new label.
    s.prefs = Prefs(world()).changes();
    return s;
}

void MenuRows::Lay(const Shown& now) {
    Show(moreGames, moreGamesLink && !now.paused);
    Show(rateL, rateLink && !now.paused);
    Show(rateR, rateLink && !now.paused);
    Show(music, now.paused);
    Show(sound, now.paused);
    Show(quit, now.paused && now.quit);
    Show(newGame, now.saved);
    if (Button* r = records.get()) r->rect = now.saved ? kRecordsHalf : kRecordsWide;
    const GameSettings s(Prefs(world()));
    if (Button* b = music.get()) b->label = SettingsPanel::LabelOf(SettingsPanel::Row::Music, s);
    if (Button* b = sound.get()) b->label = SettingsPanel::LabelOf(SettingsPanel::Row::Sound, s);
}

void MenuRows::NewGame() {
    OverSavedRun([w = &world()] {
        if (GameManager* gm = GameManager::In(*w)) gm->StartOrContinueGame();
    });
}

void MenuRows::OverSavedRun(std::function<void()> start) {
    GameManager* gm = GameManager::instance();
    ConfirmPanel* ask = ConfirmPanel::instance();
    if (!gm || !gm->gameSavedToLoad || !ask) {
        start();
        return;
    }
    ask->Ask(kNewGameQuestion, [start = std::move(start)] {
        // Looked up again because the answer comes later; the saved run is given up before start
        // runs, so start already finds it gone.
        if (GameManager* g = GameManager::instance()) g->AbandonSavedGame();
        start();
    });
}

}  // namespace zarvik
