#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/SettingsPanel.h"

namespace zarvik {

namespace {

// The panel lies where the menu does, over the board and under the stats bar.
constexpr UiRect kBackdrop{16, 196, 508, 688};
constexpr UiRect kTitle{60, 214, 420, 50};
constexpr float kRowX = 60, kRowW = 420, kRowH = 62, kFirstRowY = 272, kRowStep = 72;
// With EXPORT and IMPORT (a row of their own) the rows close up, and a line for what they did
// goes under CLOSE.
constexpr float kTransferRowH = 54, kTransferRowStep = 62, kGap = 12, kStatusH = 34;
constexpr int kTitleOrder = 1;  // over the backdrop

UiRect RowRect(size_t i, bool transfer) {
    const float step = transfer ? kTransferRowStep : kRowStep;
    return {kRowX, kFirstRowY + step * static_cast<float>(i), kRowW, transfer ? kTransferRowH : kRowH};
}

}  // namespace

void BuildSettingsPart(World& w, SceneRefs& r) {
    static const char* const kRowNames[SettingsPanel::kRows] = {
        "SpeedButton", "ShakeButton",         "LargeTextButton",   "HighContrastButton",
        "HandButton",  "ThreatPreviewButton", "MisTapGuardButton",
    };
    GameObject& o = w.CreateObject("SettingsPanel");
    GameObject& view = w.CreateObject("SettingsView", {}, o.handle());
    // Made after every other button of the scene, so the backdrop is on top of them all.
    Button& backdrop = MakeButton(w, view, "SettingsBackdrop", "", kBackdrop);
    backdrop.sprite = "menu_panel";
    backdrop.swallowsOnly = true;
    GameObject& title = w.CreateObject("SettingsTitle", {}, view.handle());
    TextLabel& label = title.AddComponent<TextLabel>("SETTINGS", kTitle, 34);
    label.sortingOrder = kTitleOrder;

    o.SetActive(false);  // its fields are set before it wakes
    SettingsPanel& panel = o.AddComponent<SettingsPanel>();
    panel.view = &view;
    panel.backdrop = &backdrop;
    const Services& services = w.services();
    const bool transfer = services.offerFile && services.pickFile;
    for (size_t i = 0; i < SettingsPanel::kRows; ++i)
        panel.rows[i] = &MakeButton(w, view, kRowNames[i], "", RowRect(i, transfer));
    size_t next = SettingsPanel::kRows;
    if (transfer) {
        const UiRect row = RowRect(next++, true);
        const float half = (row.w - kGap) / 2;
        panel.exportButton = &MakeButton(w, view, "ExportButton", "EXPORT", {row.x, row.y, half, row.h});
        panel.importButton = &MakeButton(w, view, "ImportButton", "IMPORT", {row.x + half + kGap, row.y, half, row.h});
    }
    const UiRect closeRect = RowRect(next, transfer);
    Button& close = MakeButton(w, view, "CloseSettingsButton", "CLOSE", closeRect);
    panel.closeButton = &close;
    if (transfer) {
        TextLabel& status = Label(w, view, "SettingsStatus", "", {kRowX, closeRect.y + closeRect.h + 2, kRowW, kStatusH},
                                  20, kTitleOrder);
        panel.status = &status;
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
