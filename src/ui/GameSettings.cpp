#include "ui/GameSettings.h"
#include "platform/PrefKeys.h"

namespace zarvik {

namespace {
// The settings panel's keys: the animation speed (1, 2 or 4; a stored 3 reads as 1), and its
// switches, 1 on and 0 off, on or off for a new player as DefaultOf says.
const PrefKeys::Owner kPrefKeys{{GameSettings::kAnimationSpeedKey, 1, 1, 4}, {GameSettings::kScreenShakeKey, 1, 0, 1},
                                {GameSettings::kLargeTextKey, 0, 0, 1},      {GameSettings::kHighContrastKey, 0, 0, 1},
                                {GameSettings::kLeftHandedKey, 0, 0, 1},     {GameSettings::kThreatPreviewKey, 1, 0, 1},
                                {GameSettings::kDangerMarksKey, 1, 0, 1},    {GameSettings::kMisTapGuardKey, 1, 0, 1},
                                {GameSettings::kReduceFlashingKey, 0, 0, 1}};
}  // namespace

namespace {

bool ValidSpeed(int32_t s) {
    return s == 1 || s == 2 || s == 4;
}

}  // namespace

int32_t GameSettings::animationSpeed() const {
    const int32_t s = prefs_.GetInt(kAnimationSpeedKey, 1);
    return ValidSpeed(s) ? s : 1;
}

void GameSettings::SetAnimationSpeed(int32_t speed) {
    prefs_.SetInt(kAnimationSpeedKey, ValidSpeed(speed) ? speed : 1);
}

// Steps from the checked speed, not the raw stored one: a stored 3 reads as 1, so the next speed
// is 2.
int32_t GameSettings::NextAnimationSpeed() {
    const int32_t next = animationSpeed() == 4 ? 1 : animationSpeed() * 2;
    SetAnimationSpeed(next);
    return next;
}

const char* GameSettings::KeyOf(Switch s) {
    switch (s) {
        case Switch::ScreenShake:
            return kScreenShakeKey;
        case Switch::LargeText:
            return kLargeTextKey;
        case Switch::HighContrast:
            return kHighContrastKey;
        case Switch::LeftHanded:
            return kLeftHandedKey;
        case Switch::ThreatPreview:
            return kThreatPreviewKey;
        case Switch::DangerMarks:
            return kDangerMarksKey;
        case Switch::MisTapGuard:
            return kMisTapGuardKey;
        case Switch::Music:
            return kMusicKey;
        case Switch::Sound:
            return kSoundKey;
        case Switch::ReduceFlashing:
            return kReduceFlashingKey;
    }
    return kScreenShakeKey;
}

bool GameSettings::DefaultOf(Switch s) {
    // The shake, the helpers and the sound are on for a new player; the looks he asks for are off.
    return s == Switch::ScreenShake || s == Switch::ThreatPreview || s == Switch::DangerMarks ||
           s == Switch::MisTapGuard || s == Switch::Music || s == Switch::Sound;
}

bool GameSettings::On(Switch s) const {
    const bool fallback = DefaultOf(s);
    const int32_t v = prefs_.GetInt(KeyOf(s), fallback ? 1 : 0);
    // The audio part's switches read as it reads them: 1 on, any other value off.
    if (s == Switch::Music || s == Switch::Sound) return v == 1;
    if (v != 0 && v != 1) return fallback;
    return v == 1;
}

void GameSettings::Set(Switch s, bool on) {
    prefs_.SetInt(KeyOf(s), on ? 1 : 0);
}

bool GameSettings::Toggle(Switch s) {
    const bool on = !On(s);
    Set(s, on);
    return on;
}

}  // namespace zarvik
