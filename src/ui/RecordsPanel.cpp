/*
 * Fills and switches a panel with the player's own records and, when a games client exists, two
 * boards from the server. Update opens it on the local service's request and, on a world tab,
 * calls FillWorld every frame; FillWorld compares a Shown snapshot with the last one and rewrites
 * the widgets only on a change. Picking and watching therefore set picked_, watchNote_ and
 * fetching_, which the next fill turns into text and button states. Fill, for the player's own
 * records, runs only in Open, so they are as of the moment of opening.
 */
#include "ui/RecordsPanel.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/Globals.h"
#include "platform/GameObject.h"
#include "platform/LocalGamesService.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "ui/BoardLines.h"
#include "ui/LeaderBoardManager.h"
#include "ui/RunHistory.h"

namespace zarvik {

std::vector<RecordsPanel::Medal> RecordsPanel::Medals() {
    return Medals(World::current());
}

// Gunner and Top gunner share one counter, so 150 gives 150 of 100 and 150 of 200. Killer has one
// line for two medals: at 49 the goal is 50, from 50 on it is 100.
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
    // The count shown stops at the goal while WON tests the real one: 137 of 100 reads "100 / 100
    // WON".
    std::string line = m.name + "  " + std::to_string(std::min(m.count, m.goal)) + " / " + std::to_string(m.goal);
    if (m.count >= m.goal) line += "  WON";
    return line;
}

// Null when no online service is set: Show then falls back to YOURS, and FillWorld and Watch
// return at once.
GamesServiceClient* RecordsPanel::client() const {
    return world().services().online;
}

void RecordsPanel::Awake() {
    if (!RegisterSingleton(this)) return;
    ComponentRef<RecordsPanel> self(this);
    // The callbacks hold a ComponentRef and not a bare this, so a tap that comes after the panel
    // is gone does nothing.
    auto on = [self](const ComponentRef<Button>& b, std::function<void(RecordsPanel&)> act) {
        if (Button* x = b.get())
            x->AddListener([self, act] {
                if (RecordsPanel* p = self.get()) act(*p);
            });
    };
    on(closeButton, [](RecordsPanel& p) { p.Close(); });
    on(yoursTab, [](RecordsPanel& p) { p.Show(Tab::yours); });
    on(allTimeTab, [](RecordsPanel& p) { p.Show(Tab::allTime); });
    on(todayTab, [](RecordsPanel& p) { p.Show(Tab::today); });
    on(watchButton, [](RecordsPanel& p) { p.Watch(); });
    on(previousButton, [](RecordsPanel& p) { p.Step(-1); });
    on(nextButton, [](RecordsPanel& p) { p.Step(1); });
    for (size_t i = 0; i < rowButtons.size(); ++i) on(rowButtons[i], [i](RecordsPanel& p) { p.Pick(i); });
    if (!client()) tab_ = Tab::yours;
    Close();
}

void RecordsPanel::Update() {
    // The medal keeper asks the service for its leaderboard view: this panel is it.
    LocalGamesService* local = world().services().localGames();
    if (local && local->TakeLeaderboardViewRequest()) Open();
    if (isOpen() && tab_ != Tab::yours) FillWorld();
}

void RecordsPanel::Open() {
    Fill();
    if (GameObject* v = view.get()) v->SetActive(true);
    Show(tab_);
}

const std::string& RecordsPanel::BoardOf(Tab tab) const {
    static const std::string kBest = ServiceApi::kBestBoard, kNone;
    if (tab == Tab::allTime) return kBest;
    if (tab != Tab::today) return kNone;
    RunHistory* h = RunHistory::instance();
    const std::time_t now = h ? h->Now() : std::time(nullptr);
    // The date is told again once a minute: the day changes at a minute's turn.
    if (now / 60 != todayMinute_) {
        todayMinute_ = now / 60;
        today_ = ServiceApi::DailyBoard(RunHistory::DateOf(now));
    }
    // Refers to the cached string, which a later call may overwrite at a minute's turn: from 120
    // to 179 seconds the minute is 2, at 180 the name is made again.
    return today_;
}

void RecordsPanel::Show(Tab tab) {
    if (!client()) tab = Tab::yours;
    if (tab != tab_) {
        // A pick is a row index and means another run on another board, so it goes with the tab;
        // opening the panel again on the same tab keeps it.
        picked_.reset();
        watchNote_.clear();
    }
    tab_ = tab;
    if (Button* b = yoursTab.get()) b->interactable = tab != Tab::yours;
    if (Button* b = allTimeTab.get()) b->interactable = tab != Tab::allTime;
    if (Button* b = todayTab.get()) b->interactable = tab != Tab::today;
    if (tab != Tab::yours) {
        if (GamesServiceClient* c = client()) c->LoadBoard(BoardOf(tab));
        FillWorld();
    } else {
        if (GameObject* v = yoursView.get()) v->SetActive(true);
        if (GameObject* v = worldView.get()) v->SetActive(false);
        if (TextLabel* l = worldStatus.get()) l->text.clear();
        // An empty snapshot matches no board's, as its view is null, so coming back to a world tab
        // fills again and switches the two views over.
        shown_ = {};
    }
}

void RecordsPanel::FillWorld() {
    GamesServiceClient* c = client();
    if (!c) return;
    const GamesServiceClient::BoardView& b = c->board(BoardOf(tab_));
    RunHistory* h = RunHistory::instance();
    const std::time_t now = h ? h->Now() : std::time(nullptr);
    // Filled again only when something it shows changed (the rows, the pick, the minute of the
    // time left, a WATCH under way), not every frame the panel is open.
    Shown now_{&b,
               b.version,
               picked_.value_or(SIZE_MAX),
               now / 60,
               fetching_,
               watchNote_,
               static_cast<bool>(world().services().watchRun)};
    if (now_ == shown_) return;
    // Kept before the default pick further down is made: this fill records SIZE_MAX, the next sees
    // row 0 and fills once more, which gives that row its picked colour.
    shown_ = std::move(now_);
    const bool offline = b.state == GamesServiceClient::BoardView::State::offline;
    // Offline the world's tabs show the player's own records, and say so.
    if (GameObject* v = yoursView.get(); v && v->activeSelf() != offline) v->SetActive(offline);
    if (GameObject* v = worldView.get(); v && v->activeSelf() == offline) v->SetActive(!offline);
    std::string status = BoardLines::Status(b, tab_ == Tab::today, now);
    if (!watchNote_.empty()) status = watchNote_;
    if (TextLabel* l = worldStatus.get(); l && l->text != status) l->text = status;
    if (offline) return;
    // Emptied first, so a row the new board lacks has no run left over for Pick, Neighbour or
    // Watch to take.
    rowRuns_.assign(rowButtons.size(), "");
    rowTitles_.assign(rowButtons.size(), "");
    const std::string me = c->player();
    const Color mine{1.0f, 0.85f, 0.35f, 1}, others{1, 1, 1, 1}, picked{0.55f, 0.9f, 1.0f, 1};
    for (size_t i = 0; i < rowButtons.size(); ++i) {
        const bool top = i < static_cast<size_t>(GamesServiceClient::kTopRows);
        // The buttons are one list over two: index kTopRows + 2 shows b.around[2], and an index
        // past its list's end gives a null row, whose button is hidden.
        const size_t k = top ? i : i - GamesServiceClient::kTopRows;
        const std::vector<ServiceApi::Row>& rows = top ? b.top : b.around;
        const ServiceApi::Row* row = k < rows.size() ? &rows[k] : nullptr;
        if (row) {
            rowRuns_[i] = row->run;
            rowTitles_[i] = BoardLines::Title(*row);
        }
        const std::string text = row ? BoardLines::Row(*row) : "";
        if (TextLabel* l = rowLabels[i].get()) {
            if (l->text != text) l->text = text;
            l->color = picked_ == i ? picked : row && row->player == me ? mine : others;
        }
        if (Button* rb = rowButtons[i].get(); rb && rb->gameObject().activeSelf() != (row != nullptr))
            rb->gameObject().SetActive(row != nullptr);
    }
    // The best run is picked until the player picks another: WATCH plays it.
    if (!picked_ && !rowRuns_.empty() && !rowRuns_[0].empty()) picked_ = 0;
    const std::string place = b.top.empty() ? "" : BoardLines::Place(b);
    if (TextLabel* l = placeLine.get(); l && l->text != place) l->text = place;
    if (Button* up = previousButton.get()) up->interactable = Neighbour(-1).has_value();
    if (Button* down = nextButton.get()) down->interactable = Neighbour(1).has_value();
    if (Button* w = watchButton.get()) {
        const bool shown = static_cast<bool>(world().services().watchRun);
        if (w->gameObject().activeSelf() != shown) w->gameObject().SetActive(shown);
        // picked_ stays within rowRuns_, which has one entry for each row button; the picked row
        // may have emptied since, and WATCH is then disabled.
        w->interactable = !fetching_ && picked_ && !rowRuns_[*picked_].empty();
        w->label = fetching_ ? "LOADING..." : "WATCH";
    }
}

std::optional<size_t> RecordsPanel::Neighbour(int by) const {
    if (!picked_) return std::nullopt;
    // Past the first row the index wraps round, past every row.
    const size_t step = static_cast<size_t>(by);
    // With by = -1 the step is SIZE_MAX: from row 3 the sum wraps to 2, from row 0 it stays
    // SIZE_MAX, which ends the loop. Rows without a run are passed over.
    for (size_t i = *picked_ + step; i < rowRuns_.size(); i += step)
        if (!rowRuns_[i].empty()) return i;
    return std::nullopt;
}

void RecordsPanel::Step(int by) {
    if (auto row = Neighbour(by)) Pick(*row);
}

void RecordsPanel::Pick(size_t row) {
    if (row >= rowRuns_.size() || rowRuns_[row].empty()) return;
    picked_ = row;
    watchNote_.clear();
    FillWorld();
}

void RecordsPanel::Watch() {
    GamesServiceClient* c = client();
    Services& services = world().services();
    if (!c || !picked_ || *picked_ >= rowRuns_.size() || rowRuns_[*picked_].empty() || fetching_) return;
    if (!services.watchRun) {
        // Not drawn here: the next Update finds that the note differs from the snapshot and writes
        // it to the status line.
        watchNote_ = "RUNS ARE WATCHED IN THE GAME'S WINDOW";
        return;
    }
    // Run and title are copied because the rows can be filled anew before the recording arrives.
    const std::string run = rowRuns_[*picked_];
    const std::string title = rowTitles_[*picked_];
    // Set before the request, so that an answer given within the call could still clear it; until
    // then it blocks a second fetch.
    fetching_ = true;
    watchNote_ = "LOADING THE RUN...";
    ComponentRef<RecordsPanel> self(this);
    c->FetchRecording(run, [self, title](std::optional<std::string> text, const std::string& why) {
        RecordsPanel* p = self.get();
        if (!p) return;
        p->fetching_ = false;
        p->watchNote_.clear();
        auto& watch = p->world().services().watchRun;
        if (!text) {
            p->watchNote_ = why == "offline" ? "OFFLINE: THE RUN CANNOT BE LOADED" : "THE RUN COULD NOT BE LOADED";
        } else if (watch) {
            if (auto err = watch(*text, title)) {
                p->watchNote_ = "THE RUN DOES NOT PLAY HERE";
                DebugLogLine("Watch failed: " + *err);
                return;
            }
        }
        DebugLogLine(text ? "Watch started" : "Watch failed: " + why);
    });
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
    if (LocalGamesService* local = world().services().localGames()) {
        // The store and the local service each keep a best score; the larger is shown, and the
        // store's alone when the service has none for this board.
        auto it = local->bestScores().find(LeaderBoardManager::gameID);
        if (it != local->bestScores().end()) best = std::max(best, it->second);
    }
    if (TextLabel* l = bestLabel.get())
        l->text =
            "BEST SCORE " + std::to_string(best) + "   BEST LEVEL " + std::to_string(prefs.GetInt("BestLevel", 0));

    std::vector<RunHistory::Entry> runs;
    // A copy, so sorting leaves the history's own order alone; the stable sort keeps runs of equal
    // score in that order.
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
