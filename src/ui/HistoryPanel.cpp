/*
 * Shows past runs as a summary, a bar plot and a list of rows. Open loads the entries and passes
 * them to Show, which rewrites the labels, bars and rows, and only then makes the view visible.
 * Entries come oldest first: the plot keeps that order and the rows reverse it. The panel keeps no
 * copy of the runs, and whether it is open is read from the view itself.
 */
#include "ui/HistoryPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

namespace {
void SetText(const ComponentRef<TextLabel>& l, const std::string& text) {
    // A label the scene did not set is skipped, so callers need not test for one.
    if (TextLabel* x = l.get()) x->text = text;
}
}  // namespace

void HistoryPanel::Awake() {
    // A panel that fails to register adds no listeners and leaves the view as it is.
    if (!RegisterSingleton(this)) return;
    ComponentRef<HistoryPanel> self(this);
    if (Button* b = openButton.get())
        b->AddListener([self] {
            if (HistoryPanel* p = self.get()) p->Open();
        });
    if (Button* b = closeButton.get())
        b->AddListener([self] {
            if (HistoryPanel* p = self.get()) p->Close();
        });
    if (GameObject* v = view.get()) v->SetActive(false);
}

bool HistoryPanel::isOpen() const {
    const GameObject* v = view.get();
    return v && v->activeSelf();
}

void HistoryPanel::Open() {
    // The file is what the player keeps: read it as it stands now. Without a data directory
    // the games of this session are all there is.
    const RunHistory* history = RunHistory::In(world());
    std::filesystem::path file = history ? history->file() : std::filesystem::path();
    if (!file.empty()) {
        RunHistory::Contents c = RunHistory::Load(file);
        Show(c.entries, c.damaged, c.error);
    } else {
        Show(history ? history->entries() : std::vector<RunHistory::Entry>{}, 0, std::nullopt);
    }
    // Shown last, so the player does not see the contents of the previous opening.
    if (GameObject* v = view.get()) v->SetActive(true);
}

void HistoryPanel::Close() {
    if (GameObject* v = view.get()) v->SetActive(false);
}

HistoryPanel::Summary HistoryPanel::Summarise(const std::vector<RunHistory::Entry>& entries) {
    Summary s;
    s.runs = entries.size();
    // Returning here leaves all counts at 0 and keeps front() and the division below from running
    // on an empty list.
    if (entries.empty()) return s;
    // The sum is 64 bits wide because many 32-bit scores together can pass the 32-bit range.
    int64_t total = 0;
    // Starting from a real score rather than 0 keeps the best right even if every score is
    // negative.
    s.best = entries.front().score;
    for (const auto& e : entries) {
        total += e.score;
        s.best = std::max(s.best, e.score);
    }
    // Halves round away from zero: scores 10 and 11 have a mean of 10.5, shown as 11.
    s.mean = static_cast<int32_t>(std::lround(static_cast<double>(total) / static_cast<double>(entries.size())));
    return s;
}

std::string HistoryPanel::SummaryText(const Summary& s) {
    return std::to_string(s.runs) + (s.runs == 1 ? " RUN" : " RUNS") + "   BEST " + std::to_string(s.best) +
           "   MEAN " + std::to_string(s.mean);
}

std::vector<float> HistoryPanel::BarHeights(const std::vector<RunHistory::Entry>& entries, float height) {
    // With 60 entries the plot starts at index 10. The size test comes first because the unsigned
    // subtraction would wrap for a shorter list.
    size_t first = entries.size() > kPlotRuns ? entries.size() - kPlotRuns : 0;
    int32_t top = 0;
    // Only plotted runs set the scale, so an older, better run does not shrink the bars.
    for (size_t i = first; i < entries.size(); ++i) top = std::max(top, entries[i].score);
    std::vector<float> out;
    for (size_t i = first; i < entries.size(); ++i) {
        // For a height of 100, scores 50, 200 and 0 give bars of 25, 100 and kMinBar. A negative
        // score counts as 0, and a top of 0 skips the division.
        float share = top > 0 ? static_cast<float>(std::max(entries[i].score, 0)) / static_cast<float>(top) : 0.0f;
        out.push_back(std::max(kMinBar, share * height));
    }
    return out;
}

std::string HistoryPanel::RowText(const RunHistory::Entry& e) {
    return e.date + "   SCORE " + std::to_string(e.score);
}

void HistoryPanel::Show(const std::vector<RunHistory::Entry>& entries, size_t damaged,
                        const std::optional<std::string>& error) {
    const bool empty = entries.empty();
    SetText(emptyLabel, empty ? kEmpty : "");
    SetText(summaryLabel, empty ? "" : SummaryText(Summarise(entries)));
    const size_t plotted = std::min(entries.size(), kPlotRuns);
    SetText(captionLabel, empty ? ""
                                : "SCORES OF THE LAST " + std::to_string(plotted) + (plotted == 1 ? " RUN" : " RUNS") +
                                      ", OLDEST LEFT");
    std::string note;
    // A read error takes the note over any count of damaged lines.
    if (error)
        note = "The history file could not be read (" + *error + "); it is kept";
    else if (damaged > 0)
        note =
            std::to_string(damaged) + (damaged == 1 ? " damaged line" : " damaged lines") + " in the file, not shown";
    SetText(noteLabel, note);

    // Bars: as wide as the runs allow (never wider than a tenth of the plot), oldest at the left.
    std::vector<float> heights = BarHeights(entries, plot.h);
    // Turns a bar's index into an entry's index, matching the first run BarHeights measured, so
    // heights[i] and entries[first + i] are the same run.
    const size_t first = entries.size() - plotted;
    // Counting at least ten slots caps the width: 4 runs in a plot 200 wide get slots of 20, not
    // 50, and each bar fills 14 of that with a gap of 3 on both sides.
    const float slot = plot.w / static_cast<float>(std::max<size_t>(plotted, 10));
    for (size_t i = 0; i < bars.size(); ++i) {
        SpriteRenderer* bar = bars[i].get();
        if (!bar) continue;
        const bool used = i < plotted;
        // Bars past the plotted runs are switched off, which also clears those left from a longer
        // list.
        bar->gameObject().SetActive(used);
        if (!used) continue;
        const float h = heights[i];
        // y grows downward, so the top is the plot's bottom edge less the height, and the bars
        // share one base line.
        bar->rect = {plot.x + slot * static_cast<float>(i) + slot * 0.15f, plot.y + plot.h - h, slot * 0.7f, h};
        bar->sprite = RunHistory::IsDaily(entries[first + i]) ? kDailyBarSprite : kBarSprite;
    }

    // The newest runs, newest first.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool used = i < entries.size();
        // Counts back from the end: with 3 entries, row 0 takes index 2 and row 2 takes index 0.
        // Rows beyond that get null and are blanked below.
        const RunHistory::Entry* e = used ? &entries[entries.size() - 1 - i] : nullptr;
        SetText(rows[i].line, e ? RowText(*e) : "");
        SetText(rows[i].cause, e ? RunHistory::CauseLine(*e) : "");
        SetText(rows[i].mark, e && RunHistory::IsDaily(*e) ? "DAILY" : "");
    }
}

}  // namespace zarvik
