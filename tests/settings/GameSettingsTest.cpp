// The settings as the preference store holds them: defaults, stored values, damaged values.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/PrefStore.h"
#include "ui/GameSettings.h"

namespace zarvik {
namespace {

using S = GameSettings::Switch;

TEST(GameSettingsTest, SpeedReadsOnlyOneTwoOrFourAndCyclesThroughThem) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t reads;
    };
    for (Case c : {Case{std::nullopt, 1}, {1, 1}, {2, 2}, {4, 4}, {3, 1}, {0, 1}, {-2, 1}, {8, 1}, {INT32_MAX, 1}}) {
        PrefStore prefs;
        if (c.stored) prefs.SetInt("AnimationSpeed", *c.stored);
        EXPECT_EQ(GameSettings(prefs).animationSpeed(), c.reads) << "stored " << c.stored.value_or(-999);
    }
    PrefStore prefs;
    GameSettings s(prefs);
    prefs.SetInt("AnimationSpeed", 3);  // damaged: read as 1x, so the next is 2x
    for (int32_t expected : {2, 4, 1, 2}) {
        EXPECT_EQ(s.NextAnimationSpeed(), expected);
        EXPECT_EQ(prefs.GetInt("AnimationSpeed"), expected);
    }
    s.SetAnimationSpeed(3);
    EXPECT_EQ(prefs.GetInt("AnimationSpeed"), 1) << "a speed it cannot take is never stored";
}

TEST(GameSettingsTest, SwitchesHaveTheirKeysAndDefaultsAndADamagedValueReadsAsTheDefault) {
    struct Case {
        S s;
        const char* key;
        bool byDefault;
    };
    for (Case c : {Case{S::ScreenShake, "ScreenShake", true},
                   {S::LargeText, "LargeText", false},
                   {S::HighContrast, "HighContrast", false},
                   {S::LeftHanded, "LeftHanded", false},
                   {S::ThreatPreview, "ThreatPreview", true},
                   {S::DangerMarks, "DangerMarks", true},
                   {S::MisTapGuard, "MisTapGuard", true}}) {
        SCOPED_TRACE(c.key);
        PrefStore prefs;
        GameSettings s(prefs);
        EXPECT_STREQ(GameSettings::KeyOf(c.s), c.key);
        EXPECT_EQ(s.On(c.s), c.byDefault);
        EXPECT_FALSE(prefs.HasKey(c.key)) << "reading stores nothing";
        EXPECT_EQ(s.Toggle(c.s), !c.byDefault);
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.byDefault ? 0 : 1);
        EXPECT_EQ(s.On(c.s), !c.byDefault);
        for (int32_t damaged : {2, -1, 100}) {
            prefs.SetInt(c.key, damaged);
            EXPECT_EQ(s.On(c.s), c.byDefault) << "stored " << damaged;
        }
        s.Set(c.s, true);
        EXPECT_EQ(prefs.GetInt(c.key), 1);
        s.Set(c.s, false);
        EXPECT_EQ(prefs.GetInt(c.key), 0);
    }
}

}  // namespace
}  // namespace zarvik
