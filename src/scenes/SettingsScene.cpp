#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/ButtonGrid.h"
#include "scenes/PanelPlaces.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/SettingsPanel.h"
#include "ui/TextEntryPanel.h"

namespace zarvik {

namespace {

// The panel lies where the menu does, over the board and under the stats bar: the settings two
// to a row, then EXPORT and IMPORT where the front end can hand files over, CLOSE, and a line
// for what those did under CLOSE.
constexpr UiRect kBackdrop = PanelPlaces::kMenu;
constexpr UiRect kTitle{60, 229, 420, 32};  // under the frame's top border (to y 228), over the first row
constexpr ButtonGrid kGrid({60, 264, 420, 0}, 2);
constexpr size_t kSettingRows = (SettingsPanel::kRows + 1) / 2;
constexpr int kTitleOrder = 1;  // over the backdrop

// Room on the panel for every row it may carry (the files' row, the games service's row of the
// name and LINK A DEVICE, CLOSE, its line) inside its frame.
static_assert(kGrid.Bottom(kSettingRows + 3) + 22 <= kBackdrop.y + kBackdrop.h - 8, "the settings rows must fit their panel");

// The letters panel (the player's name, a device's code), over everything the settings show:
// its keys a finger's size apart, as every panel's buttons are.
void BuildTextEntry(World& w) {
    constexpr int kOrder = 120;
    constexpr UiRect kFrame = PanelPlaces::kLetters;
    // Six keys a row inside the frame's border, each as wide as a finger needs.
    constexpr ButtonGrid kKeys({54, 316, 432, 0}, 6);
    static_assert(kKeys.Cell(0, 0).w >= ButtonGrid::kMinSide, "a key of the letters panel must fit a finger");
    GameObject& o = w.CreateObject("TextEntryPanel");
    GameObject& view = w.CreateObject("TextEntryView", {}, o.handle());
    Backdrop(w, view, "TextEntryShade", "history_shade", {0, 0, 540, 960}, kOrder - 1);
    ScreenPicture(Child(w, view, "TextEntryFrame"), "menu_panel", kFrame, kOrder);
    o.SetActive(false);
    TextEntryPanel& p = o.AddComponent<TextEntryPanel>();
    p.view = &view;
    p.title = &Label(w, view, "TextEntryTitle", "", {40, 166, 460, 40}, 28, kOrder + 1);
    p.hint = &Label(w, view, "TextEntryHint", "", {40, 208, 460, 24}, 16, kOrder + 1);
    p.hint->color = {0.85f, 0.8f, 0.6f, 1};
    p.typed = &Label(w, view, "TextEntryTyped", "", {40, 236, 460, 48}, 32, kOrder + 1);
    p.note = &Label(w, view, "TextEntryNote", "", {40, 286, 460, 24}, 16, kOrder + 1);
    p.note->color = {1.0f, 0.55f, 0.45f, 1};
    const std::string keys = TextEntryPanel::kKeys;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        p.keys.push_back(&MakeButton(w, view, TextEntryPanel::KeyName(c), c == ' ' ? "SPACE" : std::string(1, c),
                                     kKeys.Cell(i / 6, i % 6), kOrder + 1));
    }
    const size_t last = (keys.size() + 5) / 6;
    constexpr ButtonGrid kFoot({54, 0, 432, 0}, 3);
    auto foot = [&](size_t column) {
        UiRect r = kFoot.Cell(0, column);
        r.y = kKeys.Bottom(last) + ButtonGrid::kGap;
        return r;
    };
    p.deleteButton = &MakeButton(w, view, "TextEntryDelete", "DEL", foot(0), kOrder + 1);
    p.cancelButton = &MakeButton(w, view, "TextEntryCancel", "CANCEL", foot(1), kOrder + 1);
    p.okButton = &MakeButton(w, view, "TextEntryOk", "OK", foot(2), kOrder + 1);
    o.SetActive(true);
}

}  // namespace

void BuildSettingsPart(World& w, SceneRefs& r) {
    static const char* const kRowNames[SettingsPanel::kRows] = {
        "SpeedButton",         "ShakeButton",       "LargeTextButton", "HighContrastButton", "HandButton",
        "ThreatPreviewButton", "MisTapGuardButton", "MusicButton",     "SoundButton",        "ReduceFlashingButton",
    };
    GameObject& o = w.CreateObject("SettingsPanel");
    GameObject& view = w.CreateObject("SettingsView", {}, o.handle());
    // Made after every other button of the scene, so the backdrop is on top of them all.
    Button& backdrop = Backdrop(w, view, "SettingsBackdrop", "menu_panel", kBackdrop);
    GameObject& title = w.CreateObject("SettingsTitle", {}, view.handle());
    TextLabel& label = title.AddComponent<TextLabel>("SETTINGS", kTitle, 30);
    label.sortingOrder = kTitleOrder;

    o.SetActive(false);  // its fields are set before it wakes
    SettingsPanel& panel = o.AddComponent<SettingsPanel>();
    panel.view = &view;
    panel.backdrop = &backdrop;
    for (size_t i = 0; i < SettingsPanel::kRows; ++i)
        panel.rows[i] = &MakeButton(w, view, kRowNames[i], "", kGrid.Cell(i / 2, i % 2));
    const Services& services = w.services();
    const bool transfer = services.offerFile && services.pickFile;
    size_t next = kSettingRows;
    if (transfer) {
        panel.exportButton = &MakeButton(w, view, "ExportButton", "EXPORT", kGrid.Cell(next, 0));
        panel.importButton = &MakeButton(w, view, "ImportButton", "IMPORT", kGrid.Cell(next, 1));
        ++next;
    }
    const bool online = services.online != nullptr;
    if (online) {
        panel.nameButton = &MakeButton(w, view, "NameButton", "YOUR NAME", kGrid.Cell(next, 0));
        panel.linkButton = &MakeButton(w, view, "LinkDeviceButton", "LINK A DEVICE", kGrid.Cell(next, 1));
        ++next;
    }
    const UiRect closeRect = kGrid.Row(next);
    Button& close = MakeButton(w, view, "CloseSettingsButton", "CLOSE", closeRect);
    panel.closeButton = &close;
    if (transfer || online) {
        // A short line right under CLOSE, inside the panel's frame.
        panel.status = &Label(w, view, "SettingsStatus", "", {closeRect.x, closeRect.y + closeRect.h + 3, closeRect.w, 18},
                              16, kTitleOrder);
    }
    panel.onHandChanged = [&w](bool leftHanded) { LayOutHand(w, leftHanded); };
    o.SetActive(true);

    if (Button* open = r.settingsBtn.get()) {
        ComponentRef<SettingsPanel> ref(&panel);
        open->AddListener([ref] {
            if (SettingsPanel* p = ref.get()) p->Open();
        });
    }
    if (online) BuildTextEntry(w);
}

}  // namespace zarvik
