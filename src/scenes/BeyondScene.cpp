#include "flow/GameOverManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/MisTapGuard.h"
#include "scenes/PanelPlaces.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/DailyStart.h"
#include "ui/HistoryPanel.h"
#include "ui/RunHistory.h"
#include "ui/ThreatPreview.h"
#include "ui/VerdictLine.h"

namespace zarvik {

namespace {

constexpr int kCauseOrder = 62;   // over the game-over panel's pictures
constexpr int kBannerOrder = 95;  // over everything but nothing hides it
constexpr Color kCauseColour{1.0f, 0.92f, 0.75f, 1};
constexpr Color kDailyColour{1.0f, 0.83f, 0.28f, 1};  // the daily mark, wherever it shows
constexpr Color kDimColour{0.73f, 0.74f, 0.78f, 1};
constexpr Color kWarnColour{0.95f, 0.45f, 0.4f, 1};

// The history panel over the menu: the panel's picture, and what it shows in front of it.
constexpr int kHistoryOrder = 70;
constexpr UiRect kHistoryFrame{PanelPlaces::kHistory.x, PanelPlaces::kHistory.y, PanelPlaces::kHistory.w, 704};
constexpr UiRect kHistoryPlot{44, 256, 452, 140};
constexpr float kHistoryRowsTop = 450;  // the last row's cause ends above the frame's lower edge
constexpr float kHistoryRowStep = 50;

// Told on the game-over panel, over the foot of its picture; the daily mark under the score.
ComponentRef<TextLabel> GameOverLabel(World& w, SceneRefs& r, const char* name, UiRect rect, Color colour) {
    GameObject* panel = r.gameOverManager.get();
    GameOverManager* g = panel ? panel->GetComponent<GameOverManager>() : nullptr;
    GameObject* canvas = g ? g->gameoverCanvas.get() : nullptr;
    if (!canvas) return {};
    GameObject& o = w.CreateObject(name, {}, canvas->handle());
    TextLabel& label = o.AddComponent<TextLabel>("", rect, 20);
    label.color = colour;
    label.sortingOrder = kCauseOrder;
    return &label;
}

TextLabel& PanelLabel(World& w, GameObject& parent, const std::string& name, UiRect rect, float size, Color colour,
                      TextLabel::Align align = TextLabel::Align::Centre) {
    TextLabel& label = Label(w, parent, name, "", rect, size, kHistoryOrder + 2);
    label.color = colour;
    label.align = align;
    return label;
}

SpriteRenderer& PanelPicture(World& w, GameObject& parent, const std::string& name, const char* sprite, UiRect rect,
                             int order) {
    return ScreenPicture(Child(w, parent, name), sprite, rect, order);
}

void BuildHistoryPanel(World& w, SceneRefs& r) {
    GameObject& root = w.CreateObject("HistoryPanel");
    GameObject& view = w.CreateObject("HistoryView", {}, root.handle());
    // Made after the menu, so it is the top button wherever the finger lands: no tap reaches
    // the menu's buttons while the panel is open.
    Backdrop(w, view, "HistoryBackdrop", "history_shade", {0, 0, 540, 960});
    PanelPicture(w, view, "HistoryFrame", "history_panel", kHistoryFrame, kHistoryOrder);
    PanelPicture(w, view, "HistoryPlot", "history_plot",
                 {kHistoryPlot.x - 4, kHistoryPlot.y - 4, kHistoryPlot.w + 8, kHistoryPlot.h + 8}, kHistoryOrder + 1);

    root.SetActive(false);  // fields first, then it wakes
    HistoryPanel& p = root.AddComponent<HistoryPanel>();
    p.view = &view;
    p.openButton = r.historyBtn;
    PanelLabel(w, view, "HistoryTitle", {32, 176, 476, 40}, 32, {1, 1, 1, 1}).text = "PAST RUNS";
    p.summaryLabel = &PanelLabel(w, view, "HistorySummary", {32, 216, 476, 30}, 22, kCauseColour);
    p.captionLabel = &PanelLabel(w, view, "HistoryCaption", {32, 404, 476, 22}, 16, kDimColour);
    p.noteLabel = &PanelLabel(w, view, "HistoryNote", {32, 426, 476, 22}, 16, kWarnColour);
    p.emptyLabel = &PanelLabel(w, view, "HistoryEmpty", {32, 560, 476, 60}, 30, kCauseColour);
    p.plot = kHistoryPlot;
    for (size_t i = 0; i < HistoryPanel::kPlotRuns; ++i)
        p.bars.push_back(
            &PanelPicture(w, view, "HistoryBar" + std::to_string(i), HistoryPanel::kBarSprite, {}, kHistoryOrder + 2));
    for (size_t i = 0; i < HistoryPanel::kRows; ++i) {
        const float y = kHistoryRowsTop + kHistoryRowStep * static_cast<float>(i);
        HistoryPanel::Row row;
        row.line = &PanelLabel(w, view, "HistoryRow" + std::to_string(i), {40, y, 460, 24}, 20, {1, 1, 1, 1},
                               TextLabel::Align::Left);
        row.mark = &PanelLabel(w, view, "HistoryRowDaily" + std::to_string(i), {40, y, 460, 24}, 20, kDailyColour,
                               TextLabel::Align::Right);
        row.cause = &PanelLabel(w, view, "HistoryRowCause" + std::to_string(i), {40, y + 23, 460, 22}, 18, kDimColour,
                                TextLabel::Align::Left);
        p.rows.push_back(row);
    }
    // Below the panel's picture, over the backdrop (buttons draw under the interface pictures).
    p.closeButton = &w.CreateObject("CloseHistoryButton", {}, view.handle())
                         .AddComponent<Button>("CLOSE", UiRect{170, 874, 200, 70});
    root.SetActive(true);
}

}  // namespace

void BuildBeyondPart(World& w, SceneRefs& r) {
    w.CreateObject("ThreatPreview").AddComponent<ThreatPreview>();

    GameObject& history = w.CreateObject("RunHistory");
    history.SetActive(false);  // its fields are set before it wakes and reads the file
    RunHistory& h = history.AddComponent<RunHistory>();
    if (GameObject* panel = r.gameOverManager.get()) h.gameOver = panel->GetComponent<GameOverManager>();
    h.causeLabel = GameOverLabel(w, r, "GameOverCause", {40, 415, 460, 29}, kCauseColour);
    h.dailyLabel = GameOverLabel(w, r, "GameOverDaily", {60, 648, 420, 21}, kDailyColour);  // above the buttons
    if (GameObject* bar = r.statsBar.get()) {
        // Under the hearts, while the day's run is played.
        GameObject& mark = w.CreateObject("StatsBarDaily", {}, bar->handle());
        TextLabel& label = mark.AddComponent<TextLabel>("", UiRect{16, 60, 180, 24}, 16);
        label.color = kDailyColour;
        label.sortingOrder = 12;  // over the stats bar's picture
        h.playingMark = &label;
    }
    history.SetActive(true);

    if (w.services().online) {
        // What became of the run on the games service: under the game-over panel's buttons, and
        // on the menu, in the gap above its lowest row, at the next launch.
        GameObject& verdicts = w.CreateObject("VerdictLine");
        verdicts.SetActive(false);
        VerdictLine& v = verdicts.AddComponent<VerdictLine>();
        v.gameOver = h.gameOver;
        v.panelLine = GameOverLabel(w, r, "GameOverVerdict", {40, 748, 460, 22}, kDailyColour);
        if (TextLabel* l = v.panelLine.get()) l->fontSize = 17;
        if (GameObject* menu = r.menu.get()) {
            TextLabel& line = w.CreateObject("MenuVerdict", {}, menu->handle())
                                  .AddComponent<TextLabel>("", UiRect{60, 655, 420, 40}, 17);
            line.color = kDailyColour;
            v.menuLine = &line;
        }
        verdicts.SetActive(true);
    }

    GameObject& daily = w.CreateObject("DailyStart");
    daily.SetActive(false);
    daily.AddComponent<DailyStart>().button = r.dailyBtn;
    daily.SetActive(true);

    BuildHistoryPanel(w, r);

    GameObject& guardObject = w.CreateObject("MisTapGuard");
    GameObject& banner = w.CreateObject("MisTapBanner", {}, guardObject.handle());
    TextLabel& text = banner.AddComponent<TextLabel>("Tap again to confirm", UiRect{60, 150, 420, 50}, 28);
    text.sortingOrder = kBannerOrder;
    // On a plate of its own, so the question reads over whatever board lies under it.
    PanelPicture(w, banner, "MisTapPlate", "tutorial_banner", {40, 144, 460, 62}, kBannerOrder - 1);
    guardObject.SetActive(false);
    MisTapGuard& guard = guardObject.AddComponent<MisTapGuard>();
    guard.banner = &banner;
    guardObject.SetActive(true);
}

}  // namespace zarvik
