/*
 * Builds the records panel, the menu's row component and the yes/no question panel out of labels,
 * pictures and buttons, and hands pointers to those pieces to the components that use them.
 * BuildDesktopPart is the way in, and it must run after the menu's buttons have been put into
 * SceneRefs, because BuildMenuRows copies those fields as they stand. Each component goes onto a
 * switched-off object and is woken once its fields are set, so it does not start half wired.
 * Whether a games service exists picks between two layouts of the records panel.
 */
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/ButtonGrid.h"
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
// Each panel stacks its pieces from its base order: backdrop one below, frame on it, labels one
// above, buttons two above. Records thus takes 69 to 72 and the question 94 to 97, so the question
// covers an open records panel.
constexpr int kRecordsOrder = 70;
constexpr int kConfirmOrder = 95;

constexpr UiRect kWholeScreen{0, 0, 540, 960};

// With a games service on a server the panel gains the world's tabs: the player's own records
// move down under them, and the world's rows take their place on the other two.
void BuildWorldTabs(World& w, GameObject& view, RecordsPanel& p) {
    // The area's height of 0 is harmless, since the grid reads x, y and width and takes its row
    // height from kMinSide. Three columns give (468 - 24) / 3 = 148 each, at x 36, 196 and 356.
    constexpr ButtonGrid kTabs({36, 160, 468, 0}, 3);
    p.yoursTab = &MakeButton(w, view, "RecordsYoursTab", "YOURS", kTabs.Cell(0, 0), kRecordsOrder + 2);
    p.allTimeTab = &MakeButton(w, view, "RecordsAllTimeTab", "ALL TIME", kTabs.Cell(0, 1), kRecordsOrder + 2);
    p.todayTab = &MakeButton(w, view, "RecordsTodayTab", "TODAY", kTabs.Cell(0, 2), kRecordsOrder + 2);
    // Hung on the view and not on the world's child, so the status line does not vanish with the
    // world's rows. The tabs end at 222, so it spans 226 to 252, just above the first row at 256.
    p.worldStatus =
        &Label(w, view, "RecordsWorldStatus", "", {24, kTabs.Bottom(1) + 4, 492, 26}, 18, kRecordsOrder + 1);
    p.worldStatus->color = kCaption;
    GameObject& world = Child(w, view, "RecordsWorldView");
    // The rows are for reading (a tap picks one where a mouse is): PREVIOUS and NEXT under them
    // are the finger's way to pick.
    constexpr float kRowX = 32, kRowW = 476, kRowH = 31, kRowStep = 33, kTopY = 256, kAroundY = 618;
    for (size_t i = 0; i < RecordsPanel::kWorldRows; ++i) {
        // Indexes below kTopRows stack down from kTopY, so row 2 is at 256 + 66 = 322. The others
        // start afresh at kAroundY: the first at 618, the next at 651. Button and label are pushed
        // in the same pass, so one index means the same row in both lists.
        const bool top = i < static_cast<size_t>(GamesServiceClient::kTopRows);
        const float y = top ? kTopY + kRowStep * static_cast<float>(i)
                            : kAroundY + kRowStep * static_cast<float>(i - GamesServiceClient::kTopRows);
        Button& row = Backdrop(w, world, "RecordsRow" + std::to_string(i), "history_shade", {kRowX, y, kRowW, kRowH},
                               kRecordsOrder + 1);
        row.swallowsOnly = false;  // a row is picked by a tap
        p.rowButtons.push_back(&row);
        TextLabel& l = Label(w, world, "RecordsRowText" + std::to_string(i), "", {kRowX + 8, y, kRowW - 16, kRowH}, 19,
                             kRecordsOrder + 2);
        l.align = TextLabel::Align::Left;
        l.fitGroup = "RecordsRows";
        p.rowLabels.push_back(&l);
    }
    // The 30 is the room for the place line between the two blocks. Ten top rows just fit: 256 +
    // 330 + 30 = 616, against 618; an eleventh would stop the build.
    static_assert(kTopY + kRowStep * GamesServiceClient::kTopRows + 30 <= kAroundY);
    p.placeLine = &Label(w, world, "RecordsPlace", "", {24, kAroundY - 30, 492, 28}, 18, kRecordsOrder + 1);
    p.placeLine->color = kCaption;
    p.worldView = &world;
    // Two cells of (420 - 12) / 2 = 204, from 726 to 788. With the grid's gap that reaches exactly
    // 800, where WATCH and CLOSE begin, so this row can't move down or grow unless they move too.
    // Above it there is room for three around rows, ending at 717.
    constexpr ButtonGrid kPick({60, 726, 420, 0}, 2);
    static_assert(kAroundY + kRowStep * (RecordsPanel::kWorldRows - GamesServiceClient::kTopRows) < 726);
    static_assert(kPick.Bottom(1) + ButtonGrid::kGap <= 800, "the pick's row ends over WATCH and CLOSE");
    p.previousButton = &MakeButton(w, world, "RecordsPreviousButton", "PREVIOUS", kPick.Cell(0, 0), kRecordsOrder + 2);
    p.nextButton = &MakeButton(w, world, "RecordsNextButton", "NEXT", kPick.Cell(0, 1), kRecordsOrder + 2);
    // Shown only where a window can show the run.
    p.watchButton = &MakeButton(w, world, "WatchButton", "WATCH", {60, 800, 200, 70}, kRecordsOrder + 2);
}

void BuildRecords(World& w) {
    // Read once, at build time: a null service leaves the tab, row and pick fields of the panel
    // unset.
    const bool online = w.services().online != nullptr;
    GameObject& root = w.CreateObject("RecordsPanel");
    GameObject& view = w.CreateObject("RecordsView", {}, root.handle());
    Backdrop(w, view, "RecordsBackdrop", "history_shade", kWholeScreen, kRecordsOrder - 1);
    ScreenPicture(Child(w, view, "RecordsFrame"), "history_panel", PanelPlaces::kRecords, kRecordsOrder);
    Label(w, view, "RecordsTitle", "RECORDS", {24, 112, 492, 44}, 32, kRecordsOrder + 1);

    root.SetActive(false);
    RecordsPanel& p = root.AddComponent<RecordsPanel>();
    p.view = &view;
    // The player's own lines get a child of their own, so they can be hidden as one while the
    // title, tabs and CLOSE stay.
    GameObject& yours = Child(w, view, "RecordsYoursView");
    p.yoursView = &yours;
    // Under the tabs, when there are tabs: the same lines, moved down and the medals closer.
    // (under the line that says how a world's board stands, which an offline board shows them under).
    const float dy = online ? 94 : 0, medalStep = online ? 31 : 40;
    p.bestLabel = &Label(w, yours, "RecordsBest", "", {24, 160 + dy, 492, 30}, 20, kRecordsOrder + 1);
    p.bestLabel->color = kCaption;
    Label(w, yours, "RecordsRunsCaption", "BEST RUNS", {40, 204 + dy, 460, 24}, 18, kRecordsOrder + 1).color = kCaption;
    for (size_t i = 0; i < RecordsPanel::kBestRuns; ++i) {
        TextLabel& l = Label(w, yours, "RecordsRun" + std::to_string(i), "",
                             {40, 232 + dy + 30 * static_cast<float>(i), 460, 28}, 20, kRecordsOrder + 1);
        l.align = TextLabel::Align::Left;
        p.runLines.push_back(&l);
    }
    Label(w, yours, "RecordsMedalsCaption", "MEDALS", {40, 392 + dy, 460, 24}, 18, kRecordsOrder + 1).color = kCaption;
    // The medal list's size sets the number of lines, in the list's order, so a longer list runs
    // further down towards the buttons at 800.
    const size_t medals = RecordsPanel::Medals().size();
    for (size_t i = 0; i < medals; ++i) {
        TextLabel& l = Label(w, yours, "RecordsMedal" + std::to_string(i), "",
                             {40, 420 + dy + medalStep * static_cast<float>(i), 460, 34}, 20, kRecordsOrder + 1);
        l.align = TextLabel::Align::Left;
        p.medalLines.push_back(&l);
    }
    if (online) BuildWorldTabs(w, view, p);
    // Online, CLOSE moves right to leave 60 to 260 for WATCH, with 20 between them. Offline it
    // stands alone in the middle: 170 + 100 is half of 540.
    const UiRect close = online ? UiRect{280, 800, 200, 70} : UiRect{170, 800, 200, 70};
    p.closeButton = &MakeButton(w, view, "CloseRecordsButton", "CLOSE", close, kRecordsOrder + 2);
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
    // The two link flags are worked out here once, so the configuration has to be loaded before
    // this runs; a later load would not change them.
    m.moreGamesLink = !GameConfig::Get().moreGamesUrl.empty();
    m.rateLink = !GameConfig::Get().rateTheGameUrl.empty();
    o.SetActive(true);
}

// The question starts empty, as its text depends on what is being asked. YES ends at 250 and NO
// starts at 290, a wider gap than the grid's 12.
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
