#include "ui/RecordsPanel.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/GameObject.h"
#include "platform/LocalGamesService.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "ui/LeaderBoardManager.h"
#include "ui/RunHistory.h"

namespace zarvik {

std::vector<RecordsPanel::Medal> RecordsPanel::Medals() {
    return Medals(World::current());
}

std::vector<RecordsPanel::Medal> RecordsPanel::Medals(World& world) {
    const MedalState& L = State(world).medals;
    const int32_t flags = L.kniferB + L.bomberB + L.gunnerB + L.topgunnerB + L.minerB + L.brainB + L.killer50B +
                          L.killer100B + L.infiniteB;
    return {
        {"Killer", L.killer, L.killer < 50 ? 50 : 100},
        {"Knifer", L.knifer, 100},
        {"Gunner", L.gunner, 100},
        {"Top gunner", L.gunner, 200},
        {"Bomber", L.bomber, 50},
        {"Miner", L.miner, 50},
        {"Brainwash", L.brainwash, 25},
        {"Escaped", L.infinite, 1},
        {"General", flags, 9},
    };
}

std::string RecordsPanel::MedalLine(const Medal& m) {
    std::string line = m.name + "  " + std::to_string(std::min(m.count, m.goal)) + " / " + std::to_string(m.goal);
    if (m.count >= m.goal) line += "  WON";
    return line;
}

void RecordsPanel::Awake() {
    if (!RegisterSingleton(this)) return;
    ComponentRef<RecordsPanel> self(this);
    if (Button* b = closeButton.get())
        b->AddListener([self] {
            if (RecordsPanel* p = self.get()) p->Close();
        });
    Close();
}

void RecordsPanel::Update() {
    // The medal keeper asks the service for its leaderboard view: this panel is it. (Which
    // service that is changes only with the services, so it is told once.)
    GamesService* games = world().services().games;
    if (games != askedService_) {
        askedService_ = games;
        local_ = dynamic_cast<LocalGamesService*>(games);
    }
    if (local_ && local_->TakeLeaderboardViewRequest()) Open();
}

void RecordsPanel::Open() {
    Fill();
    if (GameObject* v = view.get()) v->SetActive(true);
}

void RecordsPanel::Close() {
    if (GameObject* v = view.get()) v->SetActive(false);
}

bool RecordsPanel::isOpen() const {
    const GameObject* v = view.get();
    return v && v->activeInHierarchy();
}

void RecordsPanel::Fill() {
    PrefStore& prefs = Prefs(world());
    int64_t best = prefs.GetInt("BestScore", 0);
    if (auto* local = dynamic_cast<LocalGamesService*>(world().services().games)) {
        auto it = local->bestScores().find(LeaderBoardManager::gameID);
        if (it != local->bestScores().end()) best = std::max(best, it->second);
    }
    if (TextLabel* l = bestLabel.get())
        l->text =
            "BEST SCORE " + std::to_string(best) + "   BEST LEVEL " + std::to_string(prefs.GetInt("BestLevel", 0));

    std::vector<RunHistory::Entry> runs;
    if (RunHistory* h = RunHistory::In(world())) runs = h->entries();
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    for (size_t i = 0; i < runLines.size(); ++i) {
        TextLabel* l = runLines[i].get();
        if (!l) continue;
        if (i >= runs.size()) {
            l->text = i == 0 ? "No runs yet" : "";
            continue;
        }
        const RunHistory::Entry& e = runs[i];
        l->text = std::to_string(i + 1) + ".  " + std::to_string(e.score) + "   level " + std::to_string(e.level) +
                  "   " + e.date;
    }
    const std::vector<Medal> medals = Medals(world());
    for (size_t i = 0; i < medalLines.size() && i < medals.size(); ++i)
        if (TextLabel* l = medalLines[i].get()) l->text = MedalLine(medals[i]);
}

}  // namespace zarvik
