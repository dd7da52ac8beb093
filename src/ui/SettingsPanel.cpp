/*
 * Drives the settings panel: wires its buttons to listeners, turns a tap into a stored setting,
 * and redraws the labels from what is stored. Awake does the wiring and hides the view, Open
 * relabels and shows it, and Tap changes one row and relabels. Name, link, export and import each
 * run their own exchange with the games service or the save manager and report through the one
 * status line. Their answers can arrive later, so the callbacks look the panel up again before
 * they touch it.
 */
#include "ui/SettingsPanel.h"

#include <cctype>

#include "core/Globals.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/online/GamesServiceClient.h"
#include "save/SaveManager.h"
#include "ui/AudioManager.h"
#include "ui/StatsBarController.h"
#include "ui/TextEntryPanel.h"

namespace zarvik {

namespace {

std::string OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// The on/off setting a row switches (the speed row has none).
GameSettings::Switch SwitchOf(SettingsPanel::Row row) {
    using S = GameSettings::Switch;
    switch (row) {
        case SettingsPanel::Row::Shake:
            return S::ScreenShake;
        case SettingsPanel::Row::LargeText:
            return S::LargeText;
        case SettingsPanel::Row::HighContrast:
            return S::HighContrast;
        case SettingsPanel::Row::Hand:
            return S::LeftHanded;
        case SettingsPanel::Row::ThreatPreview:
            return S::ThreatPreview;
        case SettingsPanel::Row::MisTapGuard:
            return S::MisTapGuard;
        case SettingsPanel::Row::Music:
            return S::Music;
        case SettingsPanel::Row::Sound:
            return S::Sound;
        case SettingsPanel::Row::ReduceFlashing:
            return S::ReduceFlashing;
        case SettingsPanel::Row::Speed:
            break;
    }
    // Reached for Speed, which has no switch. LabelOf and Tap both deal with Speed before they
    // call this, so the value returned here must not be relied on.
    return S::ScreenShake;
}

}  // namespace

std::string SettingsPanel::LabelOf(Row row, const GameSettings& s) {
    // Speed has to leave first: it is a number and not a switch, and SwitchOf would answer with
    // another row's setting.
    if (row == Row::Speed) return "SPEED " + std::to_string(s.animationSpeed()) + "x";
    const bool on = s.On(SwitchOf(row));
    switch (row) {
        case Row::Hand:
            return std::string("HAND ") + (on ? "LEFT" : "RIGHT");
        case Row::Shake:
            return "SHAKE " + OnOff(on);
        case Row::LargeText:
            return "LARGE TEXT " + OnOff(on);
        case Row::HighContrast:
            return "HIGH CONTRAST " + OnOff(on);
        case Row::ThreatPreview:
            // Off; on while aiming; or its certain marks kept shown between aims too.
            if (!on) return "THREAT PREVIEW OFF";
            // Two stored switches make three states. DangerMarks counts only while ThreatPreview
            // is on, so a DangerMarks left on under a preview that is off still reads OFF.
            return s.On(GameSettings::Switch::DangerMarks) ? "THREAT PREVIEW ALWAYS" : "THREAT PREVIEW WHEN AIMING";
        case Row::MisTapGuard:
            return "CONFIRM RISKY MOVES " + OnOff(on);
        case Row::Music:
            return "MUSIC " + OnOff(on);
        case Row::Sound:
            return "SOUND " + OnOff(on);
        case Row::ReduceFlashing:
            return "REDUCE FLASHING " + OnOff(on);
        case Row::Speed:
            break;
    }
    return "";
}

// Built anew over the world's preferences at each call, so the panel keeps no copy that could fall
// behind a change made elsewhere.
GameSettings SettingsPanel::settings() const {
    return GameSettings(world().services().prefs);
}

void SettingsPanel::Awake() {
    // A panel that does not get the singleton's place stops here, with no listeners added and its
    // view untouched.
    if (!RegisterSingleton(this)) return;
    // The listeners capture this reference and not the bare pointer, so a tap that comes after the
    // panel is gone finds null and does nothing.
    ComponentRef<SettingsPanel> self(this);
    for (size_t i = 0; i < rows.size(); ++i)
        if (Button* b = rows[i].get())
            b->AddListener([self, i] {
                // The index is the row: rows[1] taps as Shake, the second value of the enum.
                // Reordering Row without the array would make buttons change the wrong setting.
                if (SettingsPanel* p = self.get()) p->Tap(static_cast<Row>(i));
            });
    if (Button* b = closeButton.get())
        b->AddListener([self] {
            if (SettingsPanel* p = self.get()) p->Close();
        });
    if (Button* b = exportButton.get())
        b->AddListener([self] {
            if (SettingsPanel* p = self.get()) p->Export();
        });
    if (Button* b = importButton.get())
        b->AddListener([self] {
            if (SettingsPanel* p = self.get()) p->Import();
        });
    if (Button* b = nameButton.get())
        b->AddListener([self] {
            if (SettingsPanel* p = self.get()) p->ChangeName();
        });
    if (Button* b = linkButton.get())
        b->AddListener([self] {
            if (SettingsPanel* p = self.get()) p->LinkDevice();
        });
    Close();
}

void SettingsPanel::ChangeName() {
    GamesServiceClient* client = world().services().online;
    TextEntryPanel* entry = TextEntryPanel::instance();
    if (!client || !entry) return;
    ComponentRef<SettingsPanel> self(this);
    entry->Open(
        "YOUR NAME", client->name(), ServiceApi::kMaxName,
        [self](const std::string& text) -> std::optional<std::string> {
            // Panel and client are looked up when the name is entered, not when the entry opened,
            // since either may have gone in between. Then nothing is changed.
            SettingsPanel* p = self.get();
            GamesServiceClient* c = p ? p->world().services().online : nullptr;
            if (!c) return std::nullopt;
            // The client's refusal is passed back to the entry panel as its result, and the status
            // line and labels stay as they were.
            if (auto refusal = c->SetName(text)) return refusal;
            p->Say("YOUR NAME GOES TO THE BOARDS");
            p->Relabel();
            return std::nullopt;
        },
        "ON THE WORLD'S BOARDS: 1 TO 16 LETTERS");
}

void SettingsPanel::LinkDevice() {
    GamesServiceClient* client = world().services().online;
    TextEntryPanel* entry = TextEntryPanel::instance();
    if (!client || !entry) return;
    ComponentRef<SettingsPanel> self(this);
    entry->Open(
        "LINK A DEVICE", "", 12,
        [self](const std::string& code) -> std::optional<std::string> {
            SettingsPanel* p = self.get();
            GamesServiceClient* c = p ? p->world().services().online : nullptr;
            if (!c) return std::nullopt;
            if (code.empty()) return std::string("TYPE THE CODE YOUR OTHER DEVICE SHOWS");
            // Written before the request, so an answer given during the call is not overwritten by
            // it.
            p->Say("LINKING...");
            // The outcome comes through this second callback, and the entry's own callback returns
            // without waiting for it. The panel may be gone by then, hence another lookup.
            c->LinkWithCode(code, [self](bool ok, const std::string& why) {
                SettingsPanel* q = self.get();
                if (!q) return;
                std::string reason = why;
                // toupper is undefined for negative values other than EOF, and a plain char above
                // 0x7F can be negative, so it goes through unsigned char.
                for (char& ch : reason) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                q->Say(ok ? "LINKED: THIS DEVICE PLAYS AS YOUR OTHER ONE" : "NOT LINKED: " + reason);
                q->Relabel();
            });
            return std::nullopt;
        },
        "ASKING FOR THIS DEVICE'S CODE...");
    // Asked only once the entry is open, so even an immediate answer has a hint to replace. An
    // answer that finds no open entry is dropped.
    client->AskLinkCode([](std::optional<ServiceApi::LinkCode> code, const std::string& why) {
        TextEntryPanel* e = TextEntryPanel::instance();
        if (!e || !e->isOpen()) return;
        if (!code) {
            e->Hint(why == "offline" ? "OFFLINE: LINKING NEEDS THE GAMES SERVICE" : "NO CODE: " + why);
            return;
        }
        e->Hint("THIS DEVICE'S CODE: " + code->code + "  (OR TYPE THE OTHER'S)");
    });
}

void SettingsPanel::Export() {
    Services& services = world().services();
    SaveManager* saves = SaveManager::In(world());
    // A missing save manager gives the same empty result as a manager with nothing to export, so
    // one test below covers both.
    auto bytes = saves ? saves->ExportBytes() : std::nullopt;
    if (!services.offerFile || !bytes) {
        Say("NO SAVED GAME TO EXPORT");
        return;
    }
    services.offerFile(kExportName, *bytes);
    DebugLogLine(world(), "GameExported");
    Say("SAVED GAME EXPORTED");
}

namespace {
// IMPORT is only where files are handed over: a page, whose only way from a game to the menu is
// a reload (the game is saved every turn cycle). No file is asked for that would be refused.
constexpr const char* kImportInGame = "IMPORT FROM THE MENU: RELOAD THE PAGE";

// Without a game manager this counts as not being in a game.
bool InAGame(World& world) {
    const GameManager* gm = GameManager::In(world);
    return gm && gm->GAMESTART;
}
}  // namespace

void SettingsPanel::Import() {
    if (InAGame(world())) {
        Say(kImportInGame);
        return;
    }
    // Clears the last result, so it does not stand beside a new choice of file.
    Say("");
    if (auto& pick = world().services().pickFile) pick();
}

void SettingsPanel::Imported(const std::vector<uint8_t>& bytes) {
    SaveManager* saves = SaveManager::In(world());
    GameManager* gm = GameManager::In(world());
    if (!saves || !gm) return;
    // Checked again although Import has checked: a game may have started while the player was
    // choosing the file.
    if (InAGame(world())) {
        Say(kImportInGame);
        return;
    }
    // Adoption comes first. The tutorial preference and the manager's flags below change only
    // after it succeeds.
    if (auto refusal = saves->Adopt(bytes)) {
        DebugLogLine(world(), "ImportRefused: " + refusal->reason);
        // A good file the storage could not keep is no fault of the file's: say which it was.
        Say(refusal->notASavedGame ? "NOT A SAVED GAME: NOTHING CHANGED" : "IT COULD NOT BE STORED: NOT IMPORTED");
        return;
    }
    // The menu's button continues the imported game (once the storage has it, the key says so
    // for the next start too). Whoever brings a game has played: no tutorial stands before it,
    // and none would let the key be kept at the next start.
    Prefs(world()).SetInt("TutorialDone", 1);
    gm->SHOWTUTORIAL = false;
    gm->gameSavedToLoad = true;
    // Told after gameSavedToLoad is set, so the bar finds the new state if it looks at the
    // manager.
    if (StatsBarController* bar = StatsBarController::In(world())) bar->SavedRunChanged();
    Say("SAVED GAME IMPORTED: CONTINUE IT");
}

void SettingsPanel::Say(const std::string& line) {
    if (TextLabel* l = status.get()) l->text = line;
}

void SettingsPanel::Open() {
    // Relabelled before it is shown, because the sound switches can also be changed outside this
    // panel through SetSound.
    Relabel();
    if (GameObject* v = view.get()) v->SetActive(true);
}

void SettingsPanel::Close() {
    if (GameObject* v = view.get()) v->SetActive(false);
}

bool SettingsPanel::isOpen() const {
    const GameObject* v = view.get();
    return v && v->activeInHierarchy();
}

void SettingsPanel::Tap(Row row) {
    GameSettings s = settings();
    if (row == Row::Speed) {
        s.NextAnimationSpeed();
    } else if (row == Row::Music || row == Row::Sound) {
        // Goes through the audio manager when there is one. Toggling the preference alone would
        // not tell the manager about the change.
        ToggleSound(world(), SwitchOf(row));
    } else if (row == Row::ThreatPreview) {
        // ALWAYS -> WHEN AIMING -> OFF -> ALWAYS.
        using S = GameSettings::Switch;
        // As preview and marks, the cycle runs on/on, on/off, off/off, on/on. Leaving OFF sets
        // both switches, so it lands on ALWAYS whatever DangerMarks held.
        if (!s.On(S::ThreatPreview)) {
            s.Set(S::ThreatPreview, true);
            s.Set(S::DangerMarks, true);
        } else if (s.On(S::DangerMarks)) {
            s.Set(S::DangerMarks, false);
        } else {
            s.Set(S::ThreatPreview, false);
        }
    } else {
        const bool on = s.Toggle(SwitchOf(row));
        if (row == Row::Hand && onHandChanged) onHandChanged(on);
    }
    Relabel();
}

void SettingsPanel::SetSound(World& world, GameSettings::Switch which, bool on) {
    // The audio manager holds the switches the sound plays by; without one, the preference alone.
    if (AudioManager* a = AudioManager::In(world)) {
        // Anything other than Music is taken as the effects switch, so callers must pass Music or
        // Sound.
        if (which == GameSettings::Switch::Music)
            a->SetMusicOn(on);
        else
            a->SetFxOn(on);
        return;
    }
    GameSettings(Prefs(world)).Set(which, on);
}

void SettingsPanel::ToggleSound(World& world, GameSettings::Switch which) {
    // The current value is read from the preferences even when an audio manager exists, so
    // switching back and forth depends on its setters storing what they are given.
    SetSound(world, which, !GameSettings(Prefs(world)).On(which));
}

void SettingsPanel::Relabel() {
    const GameSettings s = settings();
    for (size_t i = 0; i < rows.size(); ++i)
        if (Button* b = rows[i].get()) b->label = LabelOf(static_cast<Row>(i), s);
    if (Button* b = nameButton.get()) {
        const GamesServiceClient* client = world().services().online;
        const std::string name = client ? client->name() : "";
        // No client and an empty name look alike here: both give the plain YOUR NAME.
        b->label = name.empty() ? "YOUR NAME" : "NAME: " + name;
    }
}

}  // namespace zarvik
