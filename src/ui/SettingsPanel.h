#pragma once
#include <array>
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "ui/GameSettings.h"

namespace zarvik {

// The settings panel the menu's SETTINGS button opens: a backdrop over the menu and one button
// per setting whose label tells its value ("SPEED 2x", "SHAKE OFF", ...), and CLOSE. A tap on a
// setting's button changes it and stores it at once; what it changes shows without a restart.
// While the panel is open its backdrop, on top of every button made before it, takes the taps
// that miss its own buttons, so nothing underneath is pressed through it.
class SettingsPanel : public Component, public Singleton<SettingsPanel> {
public:
    enum class Row {
        Speed,
        Shake,
        LargeText,
        HighContrast,
        Hand,
        ThreatPreview,
        MisTapGuard,
        Music,
        Sound,
        ReduceFlashing
    };
    static constexpr size_t kRows = 10;
    // Room on the panel for this many rows in all (the close button under the last).
    static constexpr size_t kRoomForRows = 12;

    ObjectRef view;                                  // "SettingsView": everything shown while open
    ComponentRef<Button> backdrop;                   // swallows the taps that miss a button
    std::array<ComponentRef<Button>, kRows> rows{};  // one button per Row, in Row order
    ComponentRef<Button> closeButton;
    std::function<void(bool leftHanded)> onHandChanged;  // the scene lays the hand out again

    void Awake() override;

    void Open();
    void Close();
    bool isOpen() const;
    // What a tap on the row's button does: the next value, stored, and the label redrawn.
    void Tap(Row row);

    static std::string LabelOf(Row row, const GameSettings& settings);
    // The music or the sound on or off, for the audio as it plays and in the preferences (the
    // pause panel's switches too).
    static void SetSound(GameSettings::Switch which, bool on);

private:
    GameSettings settings() const;
    void Relabel();
};

}  // namespace zarvik
