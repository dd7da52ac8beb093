// What a ranked run may start from: the switches that cannot change play and the endless mode,
// or a saved game on offer, and always the tutorial counted as done.
#include <gtest/gtest.h>

#include "server/verify/RankedStart.h"

using zarvik::server::RankedStart;

// Runs a table of starting preferences through RankedStart::PrefsProblem, which gives no value
// when a ranked run may start from them and otherwise a text naming the problem. Each case lays
// its own preferences over a base that is allowed by itself, so a refusal comes from what the case
// added or changed.
TEST(RankedStart, OnlyPreferencesThatCannotChangePlayMayStartARankedRun) {
    using Prefs = std::map<std::string, int32_t>;
    const Prefs base{{"TutorialDone", 1}};
    struct Case {
        Prefs extra;
        // Whether the run goes on from an earlier launch: SavedGame=1 is allowed only then, and
        // SavedGame=2 not even then.
        bool continuing;
        const char* problem;  // none: allowed
    };
    const Case cases[] = {
        {{}, false, nullptr},
        {{{"Intro", 0},
          {"MisTapGuard", 0},
          {"AnimationSpeed", 4},
          {"ThreatPreview", 1},
          {"LeftHanded", 1},
          {"BestScore", 900},
          {"Killer", 120},
          {"GestureLearned", 1},
          {"DailyRun", 20250101},
          {"Infinite", 0}},
         false,
         nullptr},
        {{{"SavedGame", 0}}, false, nullptr},
        {{{"SavedGame", 1}}, true, nullptr},
        {{{"SavedGame", 1}}, false, "a saved game is on offer"},
        {{{"SavedGame", 2}}, true, "a saved game is on offer"},
        {{{"Infinite", 1}}, false, nullptr},
        {{{"Infinite", 3}}, true, nullptr},
        {{{"Infinite", -1}}, false, "Infinite=-1 is out of its range"},
        {{{"TutorialDone", 0}}, false, "the tutorial is not counted as done"},
        {{{"AnimationSpeed", 9}}, false, "AnimationSpeed=9 is out of its range"},
        {{{"BestScore", -1}}, false, "out of its range"},
        {{{"SomethingNew", 1}}, false, "SomethingNew=1 is not one a ranked run may carry"},
    };
    for (const Case& c : cases) {
        Prefs prefs = base;
        // Assignment replaces a base value, which the TutorialDone=0 case needs; insert would keep
        // the 1.
        for (const auto& [k, v] : c.extra) prefs[k] = v;
        auto problem = RankedStart::PrefsProblem(prefs, c.continuing);
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        // Stops the test here if there is no problem, since the next line dereferences it.
        ASSERT_TRUE(problem) << c.problem;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
    EXPECT_TRUE(RankedStart::PrefsProblem({}, false));  // no tutorial done at all
}
