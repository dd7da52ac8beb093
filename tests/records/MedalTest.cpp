/*
 * Checks how LeaderBoardManager counts deeds, turns counts into achievement reports and passes
 * scores on. Stored counts are put into the preferences, InitMedals or a started keeper loads them
 * into the shared State().medals, and UpdateMedal then raises both copies and reports through the
 * games service. The recording service notes a request at once, but its answer, and with it the
 * log line, comes only at Pump. Tests therefore check requests straight after a deed and call Pump
 * before they look at logs or accepted achievements.
 */
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "platform/Button.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "records/RecordingGamesService.h"
#include "ui/GameServiceIds.h"
#include "ui/LeaderBoardManager.h"

namespace zarvik {
namespace {

namespace Ids = GameServiceIds;
using LB = LeaderBoardManager;

// The preference keys a first start has to create. The first test also compares the array's size
// with the number of stored values, so a key added to the game must be added here.
const char* const kMedalKeys[] = {"Gunner", "Brainwash", "General", "Knifer",    "Bomber",
                                  "Miner",  "Killer50",  "Killer",  "Topgunner", "Infinite"};

class Medals : public ::testing::Test {
protected:
    // Declaration order matters: services is built from prefs and world from services, and they
    // are destroyed in reverse, so each outlives what was built on it.
    PrefStore prefs;
    Services services{prefs, 1};
    RecordingGamesService games;
    World world{services};

    void SetUp() override { services.games = &games; }

    // The medal keeper's scene object, started by one frame.
    LeaderBoardManager& StartKeeper(Button* button = nullptr) {
        GameObject& o = world.CreateObject("LeaderBoardManager");
        // The object stays inactive while the component is added, so that the button is in place
        // before the component starts. Switching it on and stepping one frame then runs the start.
        o.SetActive(false);
        auto& lb = o.AddComponent<LeaderBoardManager>();
        lb.showLeaderBoardBtn = button;
        o.SetActive(true);
        world.Step(FrameDriver::kFrameSeconds);
        return lb;
    }
    size_t LogCount(const char* line) const { return services.log.Count(line); }
    // A medal keeper that never starts: deeds and scores reach it all the same.
    LeaderBoardManager& lb() {
        // Made on first use and kept, so repeated calls act on one keeper. Its object is never
        // switched on, so it neither signs in nor loads counts; tests that need stored counts call
        // InitMedals themselves.
        if (!keeper_) {
            GameObject& o = world.CreateObject("Keeper");
            o.SetActive(false);
            keeper_ = &o.AddComponent<LeaderBoardManager>();
        }
        return *keeper_;
    }
    LeaderBoardManager* keeper_ = nullptr;
};

TEST_F(Medals, FirstStartCreatesTheTenKeysWithZeroAndReportsNothing) {
    StartKeeper();
    for (const char* key : kMedalKeys) {
        ASSERT_TRUE(prefs.HasKey(key)) << key;
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(prefs.GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(prefs.values().size(), std::size(kMedalKeys));
    EXPECT_TRUE(games.initialised());
    EXPECT_EQ(games.signIns, 1);
    EXPECT_TRUE(games.progress.empty());
    games.Pump();
    EXPECT_TRUE(games.signedIn());
}

TEST_F(Medals, StartKeepsCountsAlreadyStored) {
    prefs.SetInt("Killer", 12);
    prefs.SetInt("Infinite", 1);  // what the ending writes
    StartKeeper();
    EXPECT_EQ(State().medals.killer, 12);
    EXPECT_EQ(State().medals.infinite, 1);
    EXPECT_TRUE(State().medals.infiniteB);
    EXPECT_EQ(prefs.GetInt("Killer"), 12);
}

struct ThresholdCase {
    const char* medal;
    const char* key;
    int32_t before;           // the count stored before the deed
    const char* achievement;  // reported by the deed, or nullptr
};

// GoogleTest finds this by overload and prints it when a case fails, in place of the raw bytes of
// the struct.
void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << c.medal << " with " << c.before << " stored";
}

class MedalThresholds : public Medals, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(MedalThresholds, ReportsTheRowTheNewCountFallsIn) {
    const ThresholdCase& c = GetParam();
    prefs.SetInt(c.key, c.before);
    // This has to follow the SetInt above, since it copies the stored count into the counter that
    // the deed raises.
    LB::InitMedals();
    // Loading a count that already lies past a threshold, such as 98 for the killer, reports
    // nothing by itself; the report has to come from the deed.
    ASSERT_TRUE(games.progress.empty());

    lb().UpdateMedal(c.medal);

    EXPECT_EQ(prefs.GetInt(c.key), c.before + 1);
    if (c.achievement) {
        ASSERT_EQ(games.progress.size(), 1u);
        EXPECT_EQ(games.progress[0], c.achievement);
        EXPECT_DOUBLE_EQ(games.percents[0], 100.0);
    } else {
        EXPECT_TRUE(games.progress.empty()) << games.progress.front();
    }
}

// The rows sit on both sides of each edge. Killer 48 becomes 49 and reports nothing, 49 becomes 50
// and reports killer50, 98 becomes 99 and still reports killer50, 99 becomes 100 and reports
// killer100, and 300 shows that the top row has no upper end. Gunner does the same at 100 and 200.
INSTANTIATE_TEST_SUITE_P(
    Table, MedalThresholds,
    ::testing::Values(ThresholdCase{"zarvik.killer", "Killer", 48, nullptr},
                      ThresholdCase{"zarvik.killer", "Killer", 49, Ids::achievement_killer50},
                      ThresholdCase{"zarvik.killer", "Killer", 98, Ids::achievement_killer50},
                      ThresholdCase{"zarvik.killer", "Killer", 99, Ids::achievement_killer100},
                      ThresholdCase{"zarvik.killer", "Killer", 300, Ids::achievement_killer100},
                      ThresholdCase{"zarvik.gunner", "Gunner", 98, nullptr},
                      ThresholdCase{"zarvik.gunner", "Gunner", 99, Ids::achievement_gunner},
                      ThresholdCase{"zarvik.gunner", "Gunner", 198, Ids::achievement_gunner},
                      ThresholdCase{"zarvik.gunner", "Gunner", 199, Ids::achievement_top_gunner},
                      ThresholdCase{"zarvik.knifer", "Knifer", 98, nullptr},
                      ThresholdCase{"zarvik.knifer", "Knifer", 99, Ids::achievement_knifer},
                      ThresholdCase{"zarvik.bomber", "Bomber", 48, nullptr},
                      ThresholdCase{"zarvik.bomber", "Bomber", 49, Ids::achievement_bomber},
                      ThresholdCase{"zarvik.miner", "Miner", 48, nullptr},
                      ThresholdCase{"zarvik.miner", "Miner", 49, Ids::achievement_miner},
                      ThresholdCase{"zarvik.brainwash", "Brainwash", 23, nullptr},
                      ThresholdCase{"zarvik.brainwash", "Brainwash", 24, Ids::achievement_brainwash},
                      ThresholdCase{"zarvik.infinite", "Infinite", 0, Ids::achievement_zarvik_infinite}));

TEST_F(Medals, EveryDeedWithinTheThresholdReportsAgain) {
    prefs.SetInt("Killer", 49);
    LB::InitMedals();
    // The count goes 50, 51, 52. A flag that is already set does not silence the report, so the
    // same achievement is sent three times.
    for (int i = 0; i < 3; ++i) lb().UpdateMedal("zarvik.killer");
    EXPECT_EQ(games.progress, (std::vector<std::string>(3, Ids::achievement_killer50)));
    EXPECT_EQ(State().medals.killer, 52);
    EXPECT_TRUE(State().medals.killer50B);
    EXPECT_FALSE(State().medals.killer100B);
    games.Pump();
    EXPECT_EQ(LogCount("Reported achievement"), 3u);
}

TEST_F(Medals, CounterAndStoreAgreeAfterEveryDeed) {
    LB::InitMedals();
    lb().UpdateMedal("zarvik.knifer");
    lb().UpdateMedal("zarvik.killer");
    lb().UpdateMedal("zarvik.killer");
    EXPECT_EQ(State().medals.knifer, 1);
    EXPECT_EQ(State().medals.killer, 2);
    EXPECT_EQ(prefs.GetInt("Knifer"), 1);
    EXPECT_EQ(prefs.GetInt("Killer"), 2);
}

TEST_F(Medals, UnknownIdentifierCountsNothing) {
    LB::InitMedals();
    auto before = prefs.values();
    // Identifiers must match exactly, including case and prefix. Top gunner is no deed of its own:
    // it follows from the gunner count reaching 200.
    for (const char* id : {"zarvik.Killer", "killer", "zarvik.topgunner", ""}) lb().UpdateMedal(id);
    EXPECT_EQ(prefs.values(), before);
    EXPECT_EQ(State().medals.killer + State().medals.gunner + State().medals.topgunner + State().medals.general, 0);
    EXPECT_TRUE(games.progress.empty());
}

// Counts that set all nine flags.
void StoreEveryMedal(PrefStore& p) {
    // Seven counts are enough for nine flags, because Gunner at 200 sets gunner and top gunner,
    // and Killer at 100 sets killer50 and killer100.
    p.SetInt("Knifer", 100);
    p.SetInt("Bomber", 50);
    p.SetInt("Gunner", 200);
    p.SetInt("Miner", 50);
    p.SetInt("Brainwash", 25);
    p.SetInt("Killer", 100);
    p.SetInt("Infinite", 1);
}

TEST_F(Medals, AllNineFlagsReportTheGeneralAtStartAndAtEveryDeed) {
    StoreEveryMedal(prefs);
    StartKeeper();
    EXPECT_TRUE(State().medals.generalB);
    EXPECT_EQ(games.progress, std::vector<std::string>{Ids::achievement_general_encomium});

    games.progress.clear();
    // An unknown deed counts nothing, yet the call still ends with the check for the general.
    lb().UpdateMedal("zarvik.unknown");
    EXPECT_EQ(games.progress, std::vector<std::string>{Ids::achievement_general_encomium});

    games.progress.clear();
    lb().UpdateMedal("zarvik.bomber");  // the bomber's own report, then the general one
    EXPECT_EQ(games.progress, (std::vector<std::string>{Ids::achievement_bomber, Ids::achievement_general_encomium}));
}

TEST_F(Medals, EightFlagsAreNotEnoughForTheGeneral) {
    StoreEveryMedal(prefs);
    // 150 lies between the gunner's 100 and the top gunner's 200, which leaves one of the nine
    // flags unset.
    prefs.SetInt("Gunner", 150);  // gunner, but not top gunner
    LB::InitMedals();
    EXPECT_TRUE(State().medals.gunnerB);
    EXPECT_FALSE(State().medals.topgunnerB);
    EXPECT_FALSE(State().medals.generalB);
    EXPECT_TRUE(games.progress.empty());
}

TEST_F(Medals, FlagsStaySetWhenTheStoreGoesDown) {
    prefs.SetInt("Knifer", 100);
    LB::InitMedals();
    ASSERT_TRUE(State().medals.kniferB);
    prefs.SetInt("Knifer", 0);
    // Loading again lowers the counter to the stored value but does not clear a flag set earlier.
    LB::InitMedals();
    EXPECT_EQ(State().medals.knifer, 0);
    EXPECT_TRUE(State().medals.kniferB);
}

TEST_F(Medals, FailedReportIsLoggedAndTheNextDeedReportsAgain) {
    prefs.SetInt("Bomber", 49);
    LB::InitMedals();
    games.failNext = true;
    lb().UpdateMedal("zarvik.bomber");
    EXPECT_EQ(LogCount("Failed to report achievement"), 0u) << "answered inside the call";
    games.Pump();
    EXPECT_EQ(LogCount("Failed to report achievement"), 1u);
    EXPECT_EQ(LogCount("Reported achievement"), 0u);
    // The deed is counted whether or not its report succeeds. The next one makes 51, still in the
    // bomber's row, and that is how a failed report gets its second chance.
    EXPECT_EQ(prefs.GetInt("Bomber"), 50);
    EXPECT_TRUE(games.achievements().empty());

    lb().UpdateMedal("zarvik.bomber");
    games.Pump();
    EXPECT_EQ(LogCount("Reported achievement"), 1u);
    EXPECT_EQ(games.achievements().count(Ids::achievement_bomber), 1u);
}

TEST_F(Medals, CountingGoesOnWithTheServiceOfflineOrAbsent) {
    games.offline = true;
    prefs.SetInt("Miner", 49);
    LB::InitMedals();
    lb().UpdateMedal("zarvik.miner");
    games.Pump();
    EXPECT_EQ(prefs.GetInt("Miner"), 50);
    EXPECT_EQ(LogCount("Failed to report achievement"), 1u);

    // With no service there is nobody to answer later, so the second failure is logged inside
    // UpdateMedal without a Pump. Posting a score and showing the leaderboard must also cope with
    // the null pointer.
    services.games = nullptr;
    lb().UpdateMedal("zarvik.miner");
    lb().PostScore(5);
    LB::ShowLeaderboard();
    EXPECT_EQ(prefs.GetInt("Miner"), 51);
    EXPECT_EQ(LogCount("Failed to report achievement"), 2u);
}

TEST_F(Medals, ScoresGoToTheGameLeaderboardOrTheNamedOne) {
    // Without a name the score goes to the game's own board. Negative scores are passed on
    // unchanged.
    lb().PostScore(42);
    lb().PostScore(-7, "zarvik.lb.level3");
    ASSERT_EQ(games.scores.size(), 2u);
    EXPECT_EQ(games.scores[0], (std::pair<std::string, int64_t>{Ids::leaderboard_zarvik_leaderboard, 42}));
    EXPECT_EQ(games.scores[1], (std::pair<std::string, int64_t>{"zarvik.lb.level3", -7}));
}

TEST_F(Medals, TheRecordsButtonOpensTheLeaderboardView) {
    GameObject& menu = world.CreateObject("Menu");
    Button& b = menu.AddComponent<Button>("RECORDS", UiRect{60, 790, 420, 70});
    // The button has to be handed over before the keeper starts, so that the click reaches it.
    StartKeeper(&b);
    EXPECT_EQ(games.leaderboardViewRequests(), 0);
    b.Click();
    EXPECT_EQ(games.leaderboardViewRequests(), 1);
    // Taking a request uses it up: the first call finds the one the click made, the second finds
    // none.
    EXPECT_TRUE(games.TakeLeaderboardViewRequest());
    EXPECT_FALSE(games.TakeLeaderboardViewRequest());
}

}  // namespace
}  // namespace zarvik
