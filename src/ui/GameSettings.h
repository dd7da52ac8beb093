#pragma once
#include <cstdint>

#include "platform/PrefStore.h"

namespace zarvik {

// The player's settings, read from and written to the preference store at once: nothing is
// cached, so a change shows on the next frame wherever it is read. A stored value the setting
// cannot take (a damaged or hand-edited prefs.txt) reads as the setting's default, but for the
// audio part's two switches: any value other than 1 is off.
class GameSettings {
public:
    static constexpr const char* kAnimationSpeedKey = "AnimationSpeed";
    static constexpr const char* kScreenShakeKey = "ScreenShake";
    static constexpr const char* kLargeTextKey = "LargeText";
    static constexpr const char* kHighContrastKey = "HighContrast";
    static constexpr const char* kLeftHandedKey = "LeftHanded";
    static constexpr const char* kThreatPreviewKey = "ThreatPreview";
    static constexpr const char* kDangerMarksKey = "DangerMarks";
    static constexpr const char* kMisTapGuardKey = "MisTapGuard";
    static constexpr const char* kMusicKey = "MusicOn";  // the audio manager's switches
    static constexpr const char* kSoundKey = "FxOn";
    static constexpr const char* kReduceFlashingKey = "ReduceFlashing";

    // The on/off settings.
    enum class Switch {
        ScreenShake,
        LargeText,
        HighContrast,
        LeftHanded,
        ThreatPreview,
        DangerMarks,  // with the threat preview on: its certain marks shown between aims too
        MisTapGuard,
        Music,
        Sound,
        ReduceFlashing,  // no full-screen flash and no strobe
    };

    explicit GameSettings(PrefStore& prefs) : prefs_(prefs) {}

    // How many game frames each shown frame plays: 1, 2 or 4.
    int32_t animationSpeed() const;
    void SetAnimationSpeed(int32_t speed);  // 1, 2 or 4; anything else stores 1
    // 1x -> 2x -> 4x -> 1x; returns the new speed.
    int32_t NextAnimationSpeed();

    bool On(Switch s) const;
    void Set(Switch s, bool on);
    bool Toggle(Switch s);  // returns the new value

    static const char* KeyOf(Switch s);
    static bool DefaultOf(Switch s);

private:
    PrefStore& prefs_;
};

// One switch as the preferences hold it, read again only once they changed: for what asks it
// every frame (the mis-tap guard, the threat preview).
class CachedSwitch {
public:
    explicit CachedSwitch(GameSettings::Switch which) : which_(which) {}
    bool On(PrefStore& prefs) {
        if (prefs.changes() != readAt_) {
            on_ = GameSettings(prefs).On(which_);
            readAt_ = prefs.changes();
        }
        return on_;
    }

private:
    GameSettings::Switch which_;
    uint64_t readAt_ = 0;  // no store's changes are ever 0
    bool on_ = false;
};

}  // namespace zarvik
