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

// Room on the panel for every row it may carry (the files' row, CLOSE, its line) inside its frame.
static_assert(kGrid.Bottom(kSettingRows + 2) + 22 <= kBackdrop.y + kBackdrop.h - 8, "the settings rows must fit their panel");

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
    const UiRect closeRect = kGrid.Row(next);
    Button& close = MakeButton(w, view, "CloseSettingsButton", "CLOSE", closeRect);
    panel.closeButton = &close;
    if (transfer) {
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
}

}  // namespace zarvik
