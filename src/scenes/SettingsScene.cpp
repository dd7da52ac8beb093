#include <algorithm>
#include <utility>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/SettingsPanel.h"
#include "ui/TextEntryPanel.h"

namespace zarvik {

namespace {

// The panel lies where the menu does, over the board and under the stats bar.
constexpr UiRect kBackdrop{16, 196, 508, 688};
constexpr UiRect kTitle{60, 210, 420, 46};
constexpr float kRowX = 60, kRowW = 420, kRowH = 42, kFirstRowY = 262, kRowStep = 48;
constexpr int kTitleOrder = 1;  // over the backdrop

// The panel keeps room for every row it may carry, and the close button under the last.
static_assert(kFirstRowY + kRowStep * static_cast<float>(SettingsPanel::kRoomForRows) + kRowH <=
                  kBackdrop.y + kBackdrop.h,
              "the settings rows must fit their panel");
static_assert(SettingsPanel::kRows <= SettingsPanel::kRoomForRows);
// Where the front end can hand files over: EXPORT and IMPORT share a row under the settings,
// CLOSE comes under them, and a line for what they did under CLOSE. The games service's row
// (the name, LINK A DEVICE) comes under theirs, the rows closer together.
static_assert(SettingsPanel::kRows + 2 <= SettingsPanel::kRoomForRows, "no room for EXPORT and IMPORT");
constexpr float kGap = 12;

// The rows' step: the usual one, closer where more rows than usual must fit (the games
// service's row beside EXPORT and IMPORT).
float RowStep(size_t rows) {
    constexpr float kStatus = 24;  // the line under CLOSE
    const float room = kBackdrop.y + kBackdrop.h - kFirstRowY - kRowH - kStatus;
    return std::min(kRowStep, room / static_cast<float>(rows - 1));
}

UiRect RowRect(size_t i, float step = kRowStep) {
    return {kRowX, kFirstRowY + step * static_cast<float>(i), kRowW, kRowH};
}

// A row of two buttons.
std::pair<UiRect, UiRect> Halves(UiRect row) {
    const float half = (row.w - kGap) / 2;
    return {{row.x, row.y, half, row.h}, {row.x + half + kGap, row.y, half, row.h}};
}

// The letters panel (the player's name, a device's code), over everything the settings show.
void BuildTextEntry(World& w) {
    constexpr int kOrder = 120;
    constexpr UiRect kFrame{16, 150, 508, 700};
    constexpr float kKeyW = 52, kKeyH = 56, kKeyStepX = 58, kKeyStepY = 62, kKeysX = 40, kKeysY = 316;
    constexpr size_t kColumns = 8;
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
        const float x = kKeysX + kKeyStepX * static_cast<float>(i % kColumns);
        const float y = kKeysY + kKeyStepY * static_cast<float>(i / kColumns);
        const bool space = c == ' ';
        const UiRect rect{x, y, space ? kKeyW + kKeyStepX : kKeyW, kKeyH};
        p.keys.push_back(
            &MakeButton(w, view, TextEntryPanel::KeyName(c), space ? "SPACE" : std::string(1, c), rect, kOrder + 1));
    }
    p.deleteButton = &MakeButton(w, view, "TextEntryDelete", "DEL", {40, 640, 140, 64}, kOrder + 1);
    p.cancelButton = &MakeButton(w, view, "TextEntryCancel", "CANCEL", {200, 640, 140, 64}, kOrder + 1);
    p.okButton = &MakeButton(w, view, "TextEntryOk", "OK", {360, 640, 140, 64}, kOrder + 1);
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
    TextLabel& label = title.AddComponent<TextLabel>("SETTINGS", kTitle, 34);
    label.sortingOrder = kTitleOrder;

    o.SetActive(false);  // its fields are set before it wakes
    SettingsPanel& panel = o.AddComponent<SettingsPanel>();
    panel.view = &view;
    panel.backdrop = &backdrop;
    const Services& services = w.services();
    const bool transfer = services.offerFile && services.pickFile;
    const bool online = services.online != nullptr;
    const float step = RowStep(SettingsPanel::kRows + (transfer ? 1 : 0) + (online ? 1 : 0) + 1);
    for (size_t i = 0; i < SettingsPanel::kRows; ++i)
        panel.rows[i] = &MakeButton(w, view, kRowNames[i], "", RowRect(i, step));
    size_t next = SettingsPanel::kRows;
    if (transfer) {
        const auto [left, right] = Halves(RowRect(next++, step));
        panel.exportButton = &MakeButton(w, view, "ExportButton", "EXPORT", left);
        panel.importButton = &MakeButton(w, view, "ImportButton", "IMPORT", right);
    }
    if (online) {
        const auto [left, right] = Halves(RowRect(next++, step));
        panel.nameButton = &MakeButton(w, view, "NameButton", "YOUR NAME", left);
        panel.linkButton = &MakeButton(w, view, "LinkDeviceButton", "LINK A DEVICE", right);
    }
    Button& close = MakeButton(w, view, "CloseSettingsButton", "CLOSE", RowRect(next, step));
    panel.closeButton = &close;
    if (transfer || online) {
        // A short line right under CLOSE, inside the panel's frame.
        const UiRect below = RowRect(next, step);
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
    if (online) BuildTextEntry(w);
}

}  // namespace zarvik
