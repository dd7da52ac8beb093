#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"
#include "ui/GameSettings.h"

namespace zarvik {

// The settings panel the menu's SETTINGS button opens: a backdrop over the menu and one button
// per setting whose label tells its value ("SPEED 2x", "SHAKE OFF", ...), and CLOSE. A tap on a
// setting's button changes it and stores it at once; what it changes shows without a restart.
// While the panel is open its backdrop, on top of every button made before it, takes the taps
// that miss its own buttons, so nothing underneath is pressed through it.
//
// Where the front end can hand files over (the browser), EXPORT gives the saved game to the
// player as a file and IMPORT takes one back (the same bytes on every machine, so a game moves
// between a phone and a desktop); a line under the buttons says how it went.
//
// With a games service on a server, a row shows the player's name (a tap changes it) and LINK A
// DEVICE, which shows this device's code to type on another one and takes one typed here.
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
    ComponentRef<Button> exportButton;   // only where the front end can hand files over
    ComponentRef<Button> importButton;
    ComponentRef<TextLabel> status;      // what the last export or import did
    ComponentRef<Button> nameButton;     // only with a games service on a server: the player's name
    ComponentRef<Button> linkButton;     // and LINK A DEVICE
    std::function<void(bool leftHanded)> onHandChanged;  // the scene lays the hand out again

    void Awake() override;

    void Open();
    void Close();
    bool isOpen() const;
    // What a tap on the row's button does: the next value, stored, and the label redrawn.
    void Tap(Row row);

    void Export();
    void Import();  // asks the front end for a file; its bytes come back through Imported
    // A file the player picked: the game to continue from now on, or refused with a message
    // and nothing changed when it is not a saved game.
    void Imported(const std::vector<uint8_t>& bytes);

    // The player's name, changed with the letters panel and sent to the games service.
    void ChangeName();
    // A code to type on another device, and a code from another device typed here.
    void LinkDevice();

    static std::string LabelOf(Row row, const GameSettings& settings);
    static constexpr const char* kExportName = "SavedGameboard.zvk";
    // The music or the sound on or off, for the audio as it plays and in the preferences (the
    // pause panel's switches too).
    static void SetSound(World& world, GameSettings::Switch which, bool on);
    static void ToggleSound(World& world, GameSettings::Switch which);  // on if it was off, off if it was on

private:
    GameSettings settings() const;
    void Relabel();
    void Say(const std::string& line);
};

}  // namespace zarvik
