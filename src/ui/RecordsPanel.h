#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"
#include "platform/online/GamesServiceClient.h"

namespace zarvik {

// The games service's own view, opened by the menu's RECORDS button (the medal keeper asks the
// service for its leaderboard view; this panel is that view). YOURS: the best score and level,
// the leaderboard of the best runs, and every medal with its progress ("Knifer 37 / 100").
// With a server, two more tabs show the world's boards, the all-time one and today's: the top
// ten, the rows around the player with his rank, today's time left until his next day, and
// the state said plainly (loading, no runs yet, or offline, which shows his own records); a
// row picked (tapped, or stepped to with PREVIOUS and NEXT, whose targets fit a finger where
// the rows are too close for one) and WATCH plays that verified run's recording in the window.
class RecordsPanel : public Component, public Singleton<RecordsPanel> {
public:
    static constexpr size_t kBestRuns = 5;
    enum class Tab { yours, allTime, today };
    static constexpr size_t kWorldRows = GamesServiceClient::kTopRows + 2 * GamesServiceClient::kAroundRows + 1;

    ObjectRef view;
    ComponentRef<Button> closeButton;
    ComponentRef<TextLabel> bestLabel;
    std::vector<ComponentRef<TextLabel>> runLines;    // kBestRuns, best first
    std::vector<ComponentRef<TextLabel>> medalLines;  // one per medal of Medals()

    // Only with a games service on a server.
    ObjectRef yoursView;  // what YOURS shows (the labels above)
    ObjectRef worldView;  // the world's rows
    ComponentRef<Button> yoursTab, allTimeTab, todayTab, watchButton;
    ComponentRef<Button> previousButton, nextButton;  // the pick a row up or down, a finger's size
    ComponentRef<TextLabel> worldStatus, placeLine;
    std::vector<ComponentRef<Button>> rowButtons;  // kWorldRows: the top ten, then around the player
    std::vector<ComponentRef<TextLabel>> rowLabels;

    struct Medal {
        std::string name;
        int32_t count = 0;
        int32_t goal = 0;
    };
    // Each medal with its count and the count it asks for, from the medal keeper's counters.
    static std::vector<Medal> Medals(World& world);
    static std::vector<Medal> Medals();  // the current world's
    static std::string MedalLine(const Medal& m);

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    bool isOpen() const;
    void Show(Tab tab);
    Tab tab() const { return tab_; }
    // The board the tab shows, "" for YOURS.
    const std::string& BoardOf(Tab tab) const;
    // Plays the picked row's run, once its recording has come.
    void Watch();
    void Pick(size_t row);
    const std::optional<size_t>& picked() const { return picked_; }  // the row WATCH plays
    // Picks the nearest row with a run above (-1) or below (+1) the picked one.
    void Step(int by);

private:
    void Fill();
    void FillWorld();
    std::optional<size_t> Neighbour(int by) const;  // the nearest row with a run, up or down from the pick
    GamesServiceClient* client() const;

    Tab tab_ = Tab::allTime;
    std::vector<std::string> rowRuns_;    // the run of each shown row ("" for none)
    std::vector<std::string> rowTitles_;  // whose it is, for the watched run's bar
    std::optional<size_t> picked_;
    std::string watchNote_;  // what became of the last WATCH
    bool fetching_ = false;
    // What the world's rows were last filled from: the same, and there is nothing to do.
    struct Shown {
        const void* view = nullptr;
        uint64_t version = 0;
        size_t picked = 0;
        std::time_t minute = 0;
        bool fetching = false;
        std::string note;
        bool watchable = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown_;
    mutable std::string today_;  // today's board, as of the minute below
    mutable std::time_t todayMinute_ = -1;
};

}  // namespace zarvik
