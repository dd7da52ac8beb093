#include "ui/LeaderBoardManager.h"

#include <climits>

#include "core/Globals.h"
#include "platform/GamesService.h"

namespace zarvik {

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
    int32_t* counter;
    const char* key;
    Threshold rows[2];  // tested in order; at most one holds
};

const Medal* FindMedal(const std::string& id) {
    using L = LeaderBoardManager;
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
    return nullptr;
}

void SetOnce(bool& flag, bool condition) {
    if (condition) flag = true;
}
}  // namespace

GamesService* LeaderBoardManager::Service() {
    return World::hasCurrent() ? World::current().services().games : nullptr;
}

void LeaderBoardManager::Start() {
    if (GamesService* g = Service()) {
        g->Initialise();
        g->SignIn({});  // playing never depends on being signed in
    }
    if (Button* b = showLeaderBoardBtn.get()) b->AddListener([] { ShowLeaderboard(); });
    InitMedals();
}

void LeaderBoardManager::InitMedals() {
    PrefStore& prefs = Prefs();
    for (const char* key :
         {"Gunner", "Brainwash", "General", "Knifer", "Bomber", "Miner", "Killer50", "Killer", "Topgunner", "Infinite"})
        if (!prefs.HasKey(key)) prefs.SetInt(key, 0);

    topgunner = prefs.GetInt("Topgunner");
    infinite = prefs.GetInt("Infinite");
    gunner = prefs.GetInt("Gunner");
    knifer = prefs.GetInt("Knifer");
    brainwash = prefs.GetInt("Brainwash");
    general = prefs.GetInt("General");
    killer = prefs.GetInt("Killer");
    bomber = prefs.GetInt("Bomber");
    miner = prefs.GetInt("Miner");

    SetOnce(kniferB, knifer >= 100);
    SetOnce(bomberB, bomber >= 50);
    SetOnce(gunnerB, gunner >= 100);
    SetOnce(topgunnerB, gunner >= 200);
    SetOnce(minerB, miner >= 50);
    SetOnce(brainB, brainwash >= 25);
    SetOnce(killer50B, killer >= 50);
    SetOnce(killer100B, killer >= 100);
    SetOnce(infiniteB, infinite >= 1);

    generalB = kniferB && bomberB && gunnerB && topgunnerB && minerB && brainB && killer50B && killer100B && infiniteB;
    if (generalB) ReportAchievement(Ids::achievement_general_encomium);
}

void LeaderBoardManager::UpdateMedal(const std::string& id) {
    if (const Medal* m = FindMedal(id)) {
        int32_t& count = *m->counter;
        count += 1;
        Prefs().SetInt(m->key, count);
        for (const Threshold& t : m->rows) {
            if (t.achievement && count >= t.from && count <= t.to) {
                ReportAchievement(t.achievement);
                break;
            }
        }
    }
    InitMedals();
}

void LeaderBoardManager::PostScore(int32_t score) {
    ReportScore(score, gameID);
}

void LeaderBoardManager::PostScore(int32_t score, const std::string& levelScore) {
    ReportScore(score, levelScore);
}

void LeaderBoardManager::ShowLeaderboard() {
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

void LeaderBoardManager::ResetStatics() {
    topgunner = infinite = gunner = knifer = brainwash = general = killer = bomber = miner = 0;
    kniferB = bomberB = gunnerB = topgunnerB = minerB = brainB = killer50B = killer100B = infiniteB = false;
    generalB = false;
    gameID = GameServiceIds::leaderboard_zarvik_leaderboard;
}

}  // namespace zarvik
