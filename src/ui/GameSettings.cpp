#include "ui/GameSettings.h"

namespace zarvik {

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
