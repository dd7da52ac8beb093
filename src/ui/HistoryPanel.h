#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/UiRect.h"
#include "ui/RunHistory.h"

namespace zarvik {

// The past runs, opened over the menu by its HISTORY button: how many runs, the best and the
// mean score, a plot of the scores of the newest kPlotRuns runs (a bar each, oldest at the left,
// a daily run's bar in the daily colour), and the newest kRows runs (date, level, score, cause,
// "DAILY" for a run on its day's seed). With no runs it says "No runs yet"; lines of the file
// that do not read are left out and counted in a note.
//
// The view lies over the whole screen behind a backdrop that takes every tap, so the menu's
// buttons underneath cannot be pressed through it; CLOSE puts it away.
class HistoryPanel : public Component, public Singleton<HistoryPanel> {
public:
    static constexpr size_t kRows = 8;
    static constexpr size_t kPlotRuns = 50;
    static constexpr float kMinBar = 3.0f;  // a run that scored nothing still shows
    static constexpr const char* kEmpty = "No runs yet";
    static constexpr const char* kBarSprite = "history_bar";
    static constexpr const char* kDailyBarSprite = "history_bar_daily";

    struct Row {
        ComponentRef<TextLabel> line;   // date and score
        ComponentRef<TextLabel> cause;  // what ended the run, on which level
        ComponentRef<TextLabel> mark;   // "DAILY" or nothing
    };
    struct Summary {
        size_t runs = 0;
        int32_t best = 0;
        int32_t mean = 0;  // rounded to the nearest point
    };

    // Set by the scene before it wakes.
    ComponentRef<Button> openButton, closeButton;
    ObjectRef view;  // shown while open
    ComponentRef<TextLabel> summaryLabel, captionLabel, noteLabel, emptyLabel;
    std::vector<ComponentRef<SpriteRenderer>> bars;  // kPlotRuns, left to right
    std::vector<Row> rows;                           // kRows, newest first
    UiRect plot{};                                   // where the bars stand (bottom edge is the base)

    void Awake() override;

    void Open();
    void Close();
    bool isOpen() const;

    static Summary Summarise(const std::vector<RunHistory::Entry>& entries);
    static std::string SummaryText(const Summary& s);
    // The date and score of a run's row; its cause and level go on the line under it.
    static std::string RowText(const RunHistory::Entry& e);
    // Heights of the bars of `entries` (oldest first) for a plot `height` tall: the newest
    // kPlotRuns runs, scaled so the best of them fills it.
    static std::vector<float> BarHeights(const std::vector<RunHistory::Entry>& entries, float height);

private:
    void Show(const std::vector<RunHistory::Entry>& entries, size_t damaged, const std::optional<std::string>& error);
};

}  // namespace zarvik
