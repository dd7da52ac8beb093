#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/GameConfig.h"
#include "scenes/PanelPlaces.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/ConfirmPanel.h"
#include "ui/MenuRows.h"
#include "ui/RecordsPanel.h"

namespace zarvik {

namespace {

constexpr Color kCaption{0.85f, 0.8f, 0.6f, 1};
constexpr int kRecordsOrder = 70;
constexpr int kConfirmOrder = 95;

constexpr UiRect kWholeScreen{0, 0, 540, 960};

void BuildRecords(World& w) {
    GameObject& root = w.CreateObject("RecordsPanel");
    GameObject& view = w.CreateObject("RecordsView", {}, root.handle());
    Backdrop(w, view, "RecordsBackdrop", "history_shade", kWholeScreen, kRecordsOrder - 1);
    ScreenPicture(Child(w, view, "RecordsFrame"), "history_panel", PanelPlaces::kRecords, kRecordsOrder);
    Label(w, view, "RecordsTitle", "RECORDS", {24, 112, 492, 44}, 32, kRecordsOrder + 1);

    root.SetActive(false);
    RecordsPanel& p = root.AddComponent<RecordsPanel>();
    p.view = &view;
    p.bestLabel = &Label(w, view, "RecordsBest", "", {24, 160, 492, 30}, 20, kRecordsOrder + 1);
    p.bestLabel->color = kCaption;
    Label(w, view, "RecordsRunsCaption", "BEST RUNS", {40, 204, 460, 24}, 18, kRecordsOrder + 1).color = kCaption;
    for (size_t i = 0; i < RecordsPanel::kBestRuns; ++i) {
        TextLabel& l = Label(w, view, "RecordsRun" + std::to_string(i), "",
                             {40, 232 + 30 * static_cast<float>(i), 460, 28}, 20, kRecordsOrder + 1);
        l.align = TextLabel::Align::Left;
        p.runLines.push_back(&l);
    }
    Label(w, view, "RecordsMedalsCaption", "MEDALS", {40, 392, 460, 24}, 18, kRecordsOrder + 1).color = kCaption;
    const size_t medals = RecordsPanel::Medals().size();
    for (size_t i = 0; i < medals; ++i) {
        TextLabel& l = Label(w, view, "RecordsMedal" + std::to_string(i), "",
                             {40, 420 + 40 * static_cast<float>(i), 460, 34}, 20, kRecordsOrder + 1);
        l.align = TextLabel::Align::Left;
        p.medalLines.push_back(&l);
    }
    p.closeButton = &MakeButton(w, view, "CloseRecordsButton", "CLOSE", {170, 800, 200, 70}, kRecordsOrder + 2);
    root.SetActive(true);
}

void BuildMenuRows(World& w, SceneRefs& r) {
    GameObject& o = w.CreateObject("MenuRows");
    o.SetActive(false);
    MenuRows& m = o.AddComponent<MenuRows>();
    m.newGame = r.newGameBtn;
    m.records = r.showLeaderBoardBtn;
    m.music = r.musicBtn;
    m.sound = r.soundBtn;
    m.quit = r.quitBtn;
    m.moreGames = r.moreGamesBtn;
    m.rateL = r.strL;
    m.rateR = r.strR;
    m.moreGamesLink = !GameConfig::Get().moreGamesUrl.empty();
    m.rateLink = !GameConfig::Get().rateTheGameUrl.empty();
    o.SetActive(true);
}

void BuildConfirm(World& w) {
    GameObject& root = w.CreateObject("ConfirmPanel");
    GameObject& view = w.CreateObject("ConfirmView", {}, root.handle());
    Backdrop(w, view, "ConfirmBackdrop", "history_shade", kWholeScreen, kConfirmOrder - 1);
    ScreenPicture(Child(w, view, "ConfirmFrame"), "menu_panel", {40, 330, 460, 290}, kConfirmOrder);
    root.SetActive(false);
    ConfirmPanel& c = root.AddComponent<ConfirmPanel>();
    c.view = &view;
    c.question = &Label(w, view, "ConfirmQuestion", "", {70, 360, 400, 150}, 26, kConfirmOrder + 1);
    c.yesButton = &MakeButton(w, view, "ConfirmYesButton", "YES", {80, 525, 170, 70}, kConfirmOrder + 2);
    c.noButton = &MakeButton(w, view, "CloseConfirmButton", "NO", {290, 525, 170, 70}, kConfirmOrder + 2);
    root.SetActive(true);
}

}  // namespace

void BuildDesktopPart(World& w, SceneRefs& r) {
    BuildRecords(w);
    BuildMenuRows(w, r);
    // Last of the menu's: its backdrop lies over every other button the menu shows.
    BuildConfirm(w);
}

}  // namespace zarvik
