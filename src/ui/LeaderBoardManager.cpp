/*
 * Turns single deeds into stored counts, flags and achievement reports. Start loads the counts
 * from the preference store into the world's MedalState; after that UpdateMedal raises a count
 * there, writes it back, tests it against the medal's rows and runs InitMedals again to bring the
 * flags up to date. Without a games service scores are dropped and achievements only logged, while
 * the counting goes on. InitMedals has to run before the first deed, because UpdateMedal writes
 * the count in memory over the stored one.
 */
#include "ui/LeaderBoardManager.h"

#include <climits>

#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/GamesService.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace zarvik {

namespace {
// The medal keeper's counts of the prisoner's deeds over all games.
const PrefKeys::Owner kPrefKeys{{"Infinite", 0, 0, INT32_MAX},  {"Killer", 0, 0, INT32_MAX},
                                {"Knifer", 0, 0, INT32_MAX},    {"Gunner", 0, 0, INT32_MAX},
                                {"Bomber", 0, 0, INT32_MAX},    {"Miner", 0, 0, INT32_MAX},
                                {"Brainwash", 0, 0, INT32_MAX}, {"Topgunner", 0, 0, INT32_MAX},
                                {"General", 0, 0, INT32_MAX},   {"Killer50", 0, 0, INT32_MAX}};
}  // namespace

namespace {
namespace Ids = GameServiceIds;

// An achievement reported while its medal's count lies in [from, to]; none without an id.
struct Threshold {
    const char* achievement = nullptr;
    int32_t from = 0;
    int32_t to = 0;
};
constexpr int32_t kNoEnd = INT32_MAX;

struct Medal {
    const char* id;
    int32_t MedalState::*counter;
    const char* key;
    // A medal with one threshold leaves the second row at its defaults, whose null achievement
    // UpdateMedal skips.
    Threshold rows[2];  // tested in order; at most one holds
};

const Medal* FindMedal(const std::string& id) {
    using L = MedalState;
    // clang-format off
    static const Medal kMedals[] = {
        {"zarvik.killer",    &L::killer,    "Killer",    {{Ids::achievement_killer50, 50, 99},
                                                          {Ids::achievement_killer100, 100, kNoEnd}}},
        {"zarvik.knifer",    &L::knifer,    "Knifer",    {{Ids::achievement_knifer, 100, kNoEnd}}},
        {"zarvik.gunner",    &L::gunner,    "Gunner",    {{Ids::achievement_gunner, 100, 199},
                                                          {Ids::achievement_top_gunner, 200, kNoEnd}}},
        {"zarvik.bomber",    &L::bomber,    "Bomber",    {{Ids::achievement_bomber, 50, kNoEnd}}},
        {"zarvik.miner",     &L::miner,     "Miner",     {{Ids::achievement_miner, 50, kNoEnd}}},
        {"zarvik.brainwash", &L::brainwash, "Brainwash", {{Ids::achievement_brainwash, 25, kNoEnd}}},
        {"zarvik.infinite",  &L::infinite,  "Infinite",  {{Ids::achievement_zarvik_infinite, 1, kNoEnd}}},
    };
    // clang-format on
    for (const Medal& m : kMedals)
        if (id == m.id) return &m;
    // An unknown id; UpdateMedal then changes no count but still runs InitMedals.
    return nullptr;
}

// Raises a flag but never lowers it: a condition that is false leaves an earlier true as it is.
void SetOnce(bool& flag, bool condition) {
    if (condition) flag = true;
}
}  // namespace

GamesService* LeaderBoardManager::Service(const World& world) {
    return world.services().games;
}

GamesService* LeaderBoardManager::Service() {
    return World::hasCurrent() ? Service(World::current()) : nullptr;
}

void LeaderBoardManager::Awake() {
    State(world()).outlets.medals.Fill(*this, *this);
}

void LeaderBoardManager::Start() {
    if (GamesService* g = Service(world())) {
        g->Initialise();
        g->SignIn({});  // playing never depends on being signed in
    }
    if (Button* b = showLeaderBoardBtn.get()) b->AddListener([] { ShowLeaderboard(); });
    InitMedals(world());
}

void LeaderBoardManager::InitMedals() {
    InitMedals(World::current());
}

void LeaderBoardManager::InitMedals(World& world) {
    PrefStore& prefs = Prefs(world);
    MedalState& m = State(world).medals;
    // Missing keys get a 0 before the reads below, so GetInt finds each of them; a key that exists
    // keeps its count.
    for (const char* key :
         {"Gunner", "Brainwash", "General", "Knifer", "Bomber", "Miner", "Killer50", "Killer", "Topgunner", "Infinite"})
        if (!prefs.HasKey(key)) prefs.SetInt(key, 0);

    m.topgunner = prefs.GetInt("Topgunner");
    m.infinite = prefs.GetInt("Infinite");
    m.gunner = prefs.GetInt("Gunner");
    m.knifer = prefs.GetInt("Knifer");
    m.brainwash = prefs.GetInt("Brainwash");
    m.general = prefs.GetInt("General");
    m.killer = prefs.GetInt("Killer");
    m.bomber = prefs.GetInt("Bomber");
    m.miner = prefs.GetInt("Miner");

    SetOnce(m.kniferB, m.knifer >= 100);
    SetOnce(m.bomberB, m.bomber >= 50);
    SetOnce(m.gunnerB, m.gunner >= 100);
    // Both gunner flags come from the one gunner count: at 150 only the first condition holds, at
    // 200 both do.
    SetOnce(m.topgunnerB, m.gunner >= 200);
    SetOnce(m.minerB, m.miner >= 50);
    SetOnce(m.brainB, m.brainwash >= 25);
    SetOnce(m.killer50B, m.killer >= 50);
    SetOnce(m.killer100B, m.killer >= 100);
    SetOnce(m.infiniteB, m.infinite >= 1);

    m.generalB = m.kniferB && m.bomberB && m.gunnerB && m.topgunnerB && m.minerB && m.brainB && m.killer50B &&
                 m.killer100B && m.infiniteB;
    // Start and UpdateMedal both come through here, so once all nine flags hold the general
    // achievement is reported again after each deed.
    if (m.generalB) ReportAchievement(Ids::achievement_general_encomium);
}

void LeaderBoardManager::UpdateMedal(const std::string& id) {
    if (const Medal* m = FindMedal(id)) {
        // The pointer to member picks this medal's field in the world's state, so one path serves
        // every medal in the table.
        int32_t& count = State(world()).medals.*(m->counter);
        count += 1;
        Prefs(world()).SetInt(m->key, count);
        // Killer going from 49 to 50 falls in the first row, [50, 99]; at 100 that row fails and
        // the second, [100, kNoEnd], is reported; at 30 neither is.
        for (const Threshold& t : m->rows) {
            if (t.achievement && count >= t.from && count <= t.to) {
                ReportAchievement(t.achievement);
                break;
            }
        }
    }
    // Reads back the count just stored and sets the flags it now earns; without it they would wait
    // for the next load.
    InitMedals(world());
}

void LeaderBoardManager::PostScore(int32_t score) {
    ReportScore(score, gameID);
}

void LeaderBoardManager::PostScore(int32_t score, const std::string& levelScore) {
    ReportScore(score, levelScore);
}

void LeaderBoardManager::ShowLeaderboard() {
    // With the local service the request is taken up by RecordsPanel::Update, which opens the
    // panel.
    if (GamesService* g = Service()) g->ShowLeaderboard();
}

void LeaderBoardManager::ReportAchievement(const std::string& medalId) {
    // The answer comes on a later frame, maybe after a scene change: it writes to the services'
    // log, which outlives every scene.
    DebugLog* log = &World::current().services().log;
    GamesService* g = Service();
    if (!g) {
        log->Log("Failed to report achievement");
        return;
    }
    g->ReportProgress(medalId, 100.0,
                      [log](bool ok) { log->Log(ok ? "Reported achievement" : "Failed to report achievement"); });
}

void LeaderBoardManager::ReportScore(int32_t score, const std::string& leaderboardID) {
    if (GamesService* g = Service()) g->ReportScore(score, leaderboardID, {});
}

}  // namespace zarvik
