// The settings as the preference store holds them: defaults, stored values, damaged values.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"
#include "ui/GameSettings.h"

namespace zarvik {
namespace {

using S = GameSettings::Switch;

// Every key the game keeps in prefs.txt, as tools outside read it: its name, what it reads as
// while absent and its bounds. Each owner registers its own; together they must be exactly these.
TEST(GameSettingsTest, EveryOwnerRegistersItsKeysWithTheirDefaultsAndBounds) {
    struct Key {
        const char* name;
        int32_t fallback, min, max;
    };
    // Compared position by position with PrefKeys::All(), so a new key has to go in at its place
    // in name order. A default need not lie within the bounds: DailyRun reads as 0 while absent,
    // though its smallest stored value is 10101.
    const Key expected[] = {
        {"AnimationSpeed", 1, 1, 4},    {"BestLevel", 0, 0, INT32_MAX},
        {"BestScore", 0, 0, INT32_MAX}, {"Bomber", 0, 0, INT32_MAX},
        {"Brainwash", 0, 0, INT32_MAX}, {"DailyRun", 0, 10101, 99991231},
        {"DangerMarks", 1, 0, 1},       {"FxOn", 1, INT32_MIN, INT32_MAX},
        {"General", 0, 0, INT32_MAX},   {"GestureLearned", 0, 0, 1},
        {"Gunner", 0, 0, INT32_MAX},    {"HighContrast", 0, 0, 1},
        {"Infinite", 0, 0, INT32_MAX},  {"Intro", 0, 0, 1},
        {"Killer", 0, 0, INT32_MAX},    {"Killer50", 0, 0, INT32_MAX},
        {"Knifer", 0, 0, INT32_MAX},    {"LargeText", 0, 0, 1},
        {"LeftHanded", 0, 0, 1},        {"Miner", 0, 0, INT32_MAX},
        {"MisTapGuard", 1, 0, 1},       {"MusicOn", 1, INT32_MIN, INT32_MAX},
        {"ReduceFlashing", 0, 0, 1},    {"SavedGame", 0, 0, 1},
        {"ScreenShake", 1, 0, 1},       {"ThreatPreview", 1, 0, 1},
        {"Topgunner", 0, 0, INT32_MAX}, {"TutorialDone", 0, 0, 1},
    };
    const std::vector<PrefKey> all = PrefKeys::All();
    // Must stop the test on a mismatch, because the loop indexes `expected` by the size of `all`.
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(all[i].name, expected[i].name);
        EXPECT_EQ(all[i].fallback, expected[i].fallback);
        EXPECT_EQ(all[i].min, expected[i].min);
        EXPECT_EQ(all[i].max, expected[i].max);
    }
    // The sound switches keep any integer; every bounded key drops a value past its bounds.
    std::vector<std::string> problems;
    PrefStore::Values read;
    // Three values lie just outside their bounds: ThreatPreview 2 above 1, DailyRun 10100 below
    // 10101 and BestScore -1 below 0. Each is dropped, not clamped, and reported as one problem,
    // while the two good lines around them are still read.
    problems = PrefStore::Parse("MusicOn=7\nFxOn=-3\nThreatPreview=2\nDailyRun=10100\nBestScore=-1\n", read);
    EXPECT_EQ(read, (PrefStore::Values{{"FxOn", -3}, {"MusicOn", 7}}));
    EXPECT_EQ(problems.size(), 3u);
}

TEST(GameSettingsTest, SpeedReadsOnlyOneTwoOrFourAndCyclesThroughThem) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t reads;
    };
    // 3 lies within the key's registered bounds of 1 to 4 and still reads as 1, so the bounds
    // alone do not settle which speeds are valid.
    for (Case c : {Case{std::nullopt, 1}, {1, 1}, {2, 2}, {4, 4}, {3, 1}, {0, 1}, {-2, 1}, {8, 1}, {INT32_MAX, 1}}) {
        PrefStore prefs;
        if (c.stored) prefs.SetInt("AnimationSpeed", *c.stored);
        // The -999 only marks an absent value in the failure message.
        EXPECT_EQ(GameSettings(prefs).animationSpeed(), c.reads) << "stored " << c.stored.value_or(-999);
    }
    PrefStore prefs;
    GameSettings s(prefs);
    prefs.SetInt("AnimationSpeed", 3);  // damaged: read as 1x, so the next is 2x
    // From the stored 3, read as 1, the steps go to 2, 4, back round to 1, and 2 again. Each step
    // must be in the store as soon as the call returns.
    for (int32_t expected : {2, 4, 1, 2}) {
        EXPECT_EQ(s.NextAnimationSpeed(), expected);
        EXPECT_EQ(prefs.GetInt("AnimationSpeed"), expected);
    }
    // The store holds 2 at this point, so finding 1 afterwards shows that a refused speed is
    // replaced by the default instead of leaving the old one in place.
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
        // A new store for each switch, so that the key is absent at first and the default is what
        // gets read.
        PrefStore prefs;
        GameSettings s(prefs);
        EXPECT_STREQ(GameSettings::KeyOf(c.s), c.key);
        EXPECT_EQ(s.On(c.s), c.byDefault);
        EXPECT_FALSE(prefs.HasKey(c.key)) << "reading stores nothing";
        // Toggle returns the new state. With nothing stored it flips the default, so ScreenShake
        // goes from on to off and stores 0.
        EXPECT_EQ(s.Toggle(c.s), !c.byDefault);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.byDefault ? 0 : 1);
        EXPECT_EQ(s.On(c.s), !c.byDefault);
        // The switch was just toggled away from its default, so reading the default here cannot be
        // a leftover of the last state. Nor does any nonzero value count as on: LargeText with 2
        // stored reads as off.
        for (int32_t damaged : {2, -1, 100}) {
            prefs.SetInt(c.key, damaged);
            EXPECT_EQ(s.On(c.s), c.byDefault) << "stored " << damaged;
        }
        // Starts from the damaged 100, which Set must overwrite with exactly 1.
        s.Set(c.s, true);
        EXPECT_EQ(prefs.GetInt(c.key), 1);
        s.Set(c.s, false);
        EXPECT_EQ(prefs.GetInt(c.key), 0);
    }
}

}  // namespace
}  // namespace zarvik
