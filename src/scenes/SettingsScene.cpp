#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/PanelPlaces.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/SettingsPanel.h"

namespace zarvik {

namespace {

// The panel lies where the menu does, over the board and under the stats bar.
constexpr UiRect kBackdrop = PanelPlaces::kMenu;
constexpr UiRect kTitle{60, 210, 420, 46};
constexpr float kRowX = 60, kRowW = 420, kRowH = 42, kFirstRowY = 262, kRowStep = 48;
constexpr int kTitleOrder = 1;  // over the backdrop

// The panel keeps room for every row it may carry, and the close button under the last.
static_assert(kFirstRowY + kRowStep * static_cast<float>(SettingsPanel::kRoomForRows) + kRowH <=
                  kBackdrop.y + kBackdrop.h,
              "the settings rows must fit their panel");
static_assert(SettingsPanel::kRows <= SettingsPanel::kRoomForRows);
// Where the front end can hand files over: EXPORT and IMPORT share a row under the settings,
// CLOSE comes under them, and a line for what they did under CLOSE.
static_assert(SettingsPanel::kRows + 2 <= SettingsPanel::kRoomForRows, "no room for EXPORT and IMPORT");
constexpr float kGap = 12;

UiRect RowRect(size_t i) {
    return {kRowX, kFirstRowY + kRowStep * static_cast<float>(i), kRowW, kRowH};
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
    TextLabel& label = title.AddComponent<TextLabel>("SETTINGS", kTitle, 34);
    label.sortingOrder = kTitleOrder;

    o.SetActive(false);  // its fields are set before it wakes
    SettingsPanel& panel = o.AddComponent<SettingsPanel>();
    panel.view = &view;
    panel.backdrop = &backdrop;
    for (size_t i = 0; i < SettingsPanel::kRows; ++i)
        panel.rows[i] = &MakeButton(w, view, kRowNames[i], "", RowRect(i));
    const Services& services = w.services();
    const bool transfer = services.offerFile && services.pickFile;
    size_t next = SettingsPanel::kRows;
    if (transfer) {
        const UiRect row = RowRect(next++);
        const float half = (row.w - kGap) / 2;
        panel.exportButton = &MakeButton(w, view, "ExportButton", "EXPORT", {row.x, row.y, half, row.h});
        panel.importButton = &MakeButton(w, view, "ImportButton", "IMPORT", {row.x + half + kGap, row.y, half, row.h});
    }
    Button& close = MakeButton(w, view, "CloseSettingsButton", "CLOSE", RowRect(next));
    panel.closeButton = &close;
    if (transfer) {
        // A short line right under CLOSE, inside the panel's frame.
        const UiRect below = RowRect(next);
        panel.status = &Label(w, view, "SettingsStatus", "", {below.x, below.y + below.h + 3, below.w, 18}, 16, kTitleOrder);
    }
    panel.onHandChanged = [&w](bool leftHanded) { LayOutHand(w, leftHanded); };
    o.SetActive(true);

    if (Button* open = r.settingsBtn.get()) {
        ComponentRef<SettingsPanel> ref(&panel);
        open->AddListener([ref] {
            if (SettingsPanel* p = ref.get()) p->Open();
        });
    }
}

}  // namespace zarvik
