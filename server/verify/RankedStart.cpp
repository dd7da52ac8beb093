/*
 * Decides whether the preferences a recording starts with may stand in a ranked run, and answers
 * with the first problem found, as text for the verdict's detail. The finished tutorial is
 * demanded first. Then every stored key is judged: the saved-game key by a rule of its own, the
 * others by the allow list and after that by the store's range. Only the saved-game rule depends
 * on whether the recording continues a run.
 */
#include "server/verify/RankedStart.h"

#include <array>
#include <string_view>

#include "platform/PrefStore.h"
#include "save/SaveManager.h"
#include "scenes/GestureHint.h"
#include "ui/GameSettings.h"
#include "ui/IntroManager.h"
#include "ui/RunHistory.h"

namespace zarvik::server {

namespace {

constexpr std::string_view kTutorialDone = "TutorialDone";

// The keys that cannot change play, each at any value the store takes.
bool Harmless(const std::string& key) {
    // The stated size must equal the number of entries: a larger one would leave empty views at
    // the end, and an empty key would match them.
    static const std::array<std::string_view, 26> kKeys{
        GameSettings::kAnimationSpeedKey,
        GameSettings::kScreenShakeKey,
        GameSettings::kLargeTextKey,
        GameSettings::kHighContrastKey,
        GameSettings::kLeftHandedKey,
        GameSettings::kThreatPreviewKey,
        GameSettings::kMisTapGuardKey,
        GameSettings::kMusicKey,
        GameSettings::kSoundKey,
        GameSettings::kReduceFlashingKey,
        IntroManager::kIntroKey,
        GestureHint::kLearnedKey,
        RunHistory::kDailyKey,
        "BestScore",
        "BestLevel",
        "Killer",
        "Knifer",
        "Gunner",
        "Bomber",
        "Miner",
        "Brainwash",
        "Topgunner",
        "General",
        "Killer50",
        kTutorialDone,
        "Infinite",
    };
    for (std::string_view k : kKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

std::optional<std::string> RankedStart::PrefsProblem(const std::map<std::string, int32_t>& prefs, bool continuing) {
    auto tutorial = prefs.find(std::string(kTutorialDone));
    if (tutorial == prefs.end() || tutorial->second != 1) return "the tutorial is not counted as done (TutorialDone=1)";
    for (const auto& [key, value] : prefs) {
        const std::string setting = key + "=" + std::to_string(value);
        // Absent or 0 passes anywhere. SavedGame=1 is refused for a run's first recording and
        // accepted for its second.
        if (key == SaveManager::kSavedGameKey) {
            if (value != 0 && !(continuing && value == 1))
                return "a saved game is on offer at the start (" + setting + ")";
            continue;
        }
        if (!Harmless(key)) return "the preference " + setting + " is not one a ranked run may carry";
        // A key the store gives no range for passes at any value.
        if (auto range = PrefStore::RangeOf(key); range && (value < range->min || value > range->max))
            return "the preference " + setting + " is out of its range";
    }
    return std::nullopt;
}

}  // namespace zarvik::server
