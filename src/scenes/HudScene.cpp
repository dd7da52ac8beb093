#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/BoardKinds.h"
#include "core/CardTable.h"
#include "core/Layers.h"
#include "core/PlayerWords.h"
#include "core/SoundLibrary.h"
#include "flow/GameOverManager.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "player/CameraScript.h"
#include "save/SaveManager.h"
#include "scenes/ButtonGrid.h"
#include "scenes/PanelPlaces.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "scenes/SceneTemplates.h"
#include "ui/IntroManager.h"
#include "ui/LastSceneController.h"
#include "ui/StatsBarController.h"
#include "ui/TipsBoardController.h"
#include "ui/TutorialManager.h"
#include "ui/ZeppelinController.h"
#include "ui/ZeppelinSpawner.h"

namespace zarvik {

namespace {

// The logical screen is 540 x 960. The board's top edge is at about y 161 and its bottom edge at
// about y 701; the hand lies below it (cards at about y 782..826). The stats bar keeps above the
// board so that its buttons never take a touch meant for the board.
constexpr float kScreenW = 540;
constexpr float kScreenH = 960;
constexpr float kStatsBarH = 150;

// Draw orders within the "UI" layer, back to front.
constexpr int kStatsOrder = 10;
constexpr int kTipsOrder = 40;
constexpr int kTutorialOrder = 50;
constexpr int kGameOverOrder = 60;
constexpr int kIntroOrder = 90;
// On the "Board" layer over the floor and under every piece: an airship and its slogan pass over
// the floor's cells but never cover a wall, the exit, a card or a character.
constexpr int kAirshipOrder = -5;

// The tips board: its panel scrolls between these heights above its resting place.
constexpr Vec3 kTipsBoardAt{4.5f, 4.5f, 0.0f};
constexpr float kTipsYMin = 0.0f;
constexpr float kTipsYMax = 3.5f;
constexpr float kTipsFirstLine = 4.4f;  // height of the heading above the panel's centre
constexpr float kTipsLineStep = 0.55f;  // every line inside the panel
constexpr float kTipsLineH = 30;        // a line's box, logical pixels
// The frame stands still from under the stats bar to the foot that holds CLOSE, and the lines
// scroll on its dark ground: they show only inside its border (the picture's two outer pixels of
// its 48 x 70, a dark line and a blue one, as wide as the frame is drawn).
constexpr UiRect kTipsFoot{PanelPlaces::kTips.x, 862, PanelPlaces::kTips.w, 98};
constexpr UiRect kTipsFrame{PanelPlaces::kTips.x, PanelPlaces::kTips.y, PanelPlaces::kTips.w,
                            kTipsFoot.y - PanelPlaces::kTips.y};
constexpr float kTipsBorderX = kTipsFrame.w * 2 / 48, kTipsBorderY = kTipsFrame.h * 2 / 70;
constexpr UiRect kTipsWindow{kTipsFrame.x + kTipsBorderX, kTipsFrame.y + kTipsBorderY, kTipsFrame.w - 2 * kTipsBorderX,
                             kTipsFrame.h - 2 * kTipsBorderY};

// The airships cross the sky over the board's upper rows, entering just off either side.
constexpr Vec3 kAirshipLane{0.0f, 7.8f, 0.0f};
constexpr float kAirshipXMin = -1.5f;
constexpr float kAirshipXMax = 10.5f;
constexpr int kAirshipInterval = 30;
constexpr float kAirshipSpeed = 0.9f;
constexpr float kAirshipDuration = 16.0f;

constexpr float kSlideSeconds = 0.5f;
constexpr float kEndingTiltAt = 2.0f;  // seconds into the ending before the bomb goes off

constexpr Color kCaptionColour{0.85f, 0.8f, 0.6f, 1};

// ---- Stats bar -------------------------------------------------------------------------------

void BuildStatsBar(World& w, SceneRefs& r) {
    GameObject& bar = w.CreateObject("StatsBar");
    ScreenPicture(bar, "stats_bar", {0, 0, kScreenW, kStatsBarH}, kStatsOrder);

    std::array<ComponentRef<SpriteRenderer>, 3> hearts;
    for (size_t i = 0; i < hearts.size(); ++i) {
        std::string name = "Heart" + std::to_string(i);
        GameObject& h = Child(w, bar, name.c_str());
        hearts[i] = &ScreenPicture(h, "heart_on", {16 + 44 * static_cast<float>(i), 14, 40, 40},
                                   kStatsOrder + 1);
    }
    SpriteRenderer& shield =
        ScreenPicture(Child(w, bar, "Shield"), "shield_off", {152, 14, 40, 40}, kStatsOrder + 1);

    auto caption = [&](const char* name, const char* text, UiRect rect) {
        TextLabel& l = Label(w, bar, name, text, rect, 14, kStatsOrder + 1);
        l.color = kCaptionColour;
    };
    caption("LevelCaption", "LEVEL", {200, 8, 90, 20});
    caption("StaminaCaption", "STAMINA", {290, 8, 110, 20});
    caption("ScoreCaption", "SCORE", {400, 8, 130, 20});
    TextLabel& level = Label(w, bar, "LevelText", "1", {200, 28, 90, 36}, 28, kStatsOrder + 1);
    TextLabel& stamina =
        Label(w, bar, "StaminaText", "100", {290, 28, 110, 36}, 28, kStatsOrder + 1);
    TextLabel& score = Label(w, bar, "ScoreText", "0", {400, 28, 130, 36}, 28, kStatsOrder + 1);
    TextLabel& action =
        Label(w, bar, "ActionText", "WALK", {140, 94, 260, 46}, 26, kStatsOrder + 1);

    // A finger's size, in the bar's lower half, clear of the board under it.
    Button& pause = MakeButton(w, bar, "PauseButton", "PAUSE", {16, 82, 110, ButtonGrid::kMinSide}, kStatsOrder + 2);
    Button& tips = MakeButton(w, bar, "TipsButton", "TIPS", {414, 82, 110, ButtonGrid::kMinSide}, kStatsOrder + 2);

    // Off while its fields are set, as the scene editor holds them, then woken.
    bar.SetActive(false);
    StatsBarController& s = bar.AddComponent<StatsBarController>();
    s.lifes = hearts;
    s.shield = &shield;
    s.heartOn = "heart_on";
    s.heartOff = "heart_off";
    s.shieldOn = "shield_on";
    s.shieldOff = "shield_off";
    s.levelText = &level;
    s.staminaText = &stamina;
    s.scoreText = &score;
    s.actionText = &action;
    s.pauseButton = &pause;
    s.tipsButton = &tips;
    bar.SetActive(true);

    r.statsBar = &bar;
    r.pauseButton = &pause;
    r.tipsButton = &tips;
}

// ---- Tips board ------------------------------------------------------------------------------

// One line per card, in the words of the stats bar's action names, then what the card's numbers
// mean and what lies on the board.
const std::vector<std::string>& TipLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> l = {
            "HOW TO PLAY",
            PlayerWords::CardTip(Card(CardSubject::walk)),
            "Every card costs stamina when it is used",
            "No enemy left: rest in front of the EXIT",
        };
        // Every card of each deck, as the card table has them.
        for (auto [deck, heading] : {std::pair{Deck::weapon, "WEAPON CARDS"}, std::pair{Deck::eye, "EYE CARDS"}}) {
            l.push_back(heading);
            for (const CardKind& k : kCards)
                if (k.deck == deck) l.push_back(PlayerWords::CardTip(k));
        }
        // What each kind that takes turns does, from its row of the kinds table: the enemies in the
        // order the levels place them, then the ally.
        for (const char* line :
             {"ENEMIES", "A hit takes your shield, or a heart", "Beside: the 4 cells around it, not diagonal",
              "In line: its row or column, nothing between"})
            l.push_back(line);
        std::vector<const BoardKind*> enemies;
        for (const BoardKind& k : kBoardKinds)
            if (k.enemy) enemies.push_back(&k);
        std::sort(enemies.begin(), enemies.end(),
                  [](const BoardKind* a, const BoardKind* b) { return a->placeOrder < b->placeOrder; });
        for (const BoardKind* k : enemies) l.push_back(PlayerWords::KindTip(*k));
        for (const BoardKind& k : kBoardKinds)
            if (k.character && !k.enemy) l.push_back(PlayerWords::KindTip(k));
        l.push_back("While you hide, no one attacks you");
        for (const char* more : {
                 "THE CARD NUMBERS",
                 "TOP LEFT: its reach, the cells it acts up to",
                 "BOTTOM RIGHT: the stamina it costs",
                 "ON THE BOARD",
                 "OIL: you slide on along the row or column",
                 "MINE: blows up whoever steps on it",
                 "RED MARK: an enemy strikes there next turn",
                 "RING: an enemy steps there; faint: it may",
                 "DOOR: with no enemy left the EXIT opens;",
                 "rest on the marked cell in front of it",
                 "CONTROLS",
                 "LONG PRESS: hold a thing to read what it is",
                 "MOUSE: the finger; hover a thing to read it",
                 "KEYS: arrows or WASD aim, ENTER goes",
                 "1-4 pick a card, 5 the selected one",
                 "TAB picks a button, ESC pauses, F11 full",
             })
            l.push_back(more);
        return l;
    }();
    return lines;
}

void BuildTipsBoard(World& w, SceneRefs& r) {
    GameObject& board = w.CreateObject("TipsBoard", kTipsBoardAt);
    GameObject& panel = Child(w, board, "TipsPanel", kTipsBoardAt);
    float y = kTipsFirstLine;
    for (const std::string& line : TipLines()) {
        GameObject& o = Child(w, panel, "TipLine", kTipsBoardAt + Vec3{0, y, 0});
        // A heading is in capitals; every line is as wide as the panel's inside, and all the lines
        // of a kind come out at one size (at every text size) rather than each shrunk on its own.
        const bool heading = std::none_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        TextLabel& l =
            o.AddComponent<TextLabel>(line, UiRect{0, 0, kTipsWindow.w, kTipsLineH}, heading ? 22.0f : 17.0f);
        l.fitGroup = heading ? "TipsHeading" : "TipsLine";
        l.worldSpace = true;
        l.within = kTipsWindow;
        l.sortingOrder = kTipsOrder + 1;
        if (heading) l.color = kCaptionColour;
        y -= kTipsLineStep;
    }
    // The frame and the foot stay where they are while the lines scroll, and CLOSE on the foot
    // covers none.
    ScreenPicture(Child(w, panel, "TipsFrame"), "tips_panel", kTipsFrame, kTipsOrder);
    ScreenPicture(Child(w, panel, "TipsFoot"), "tips_panel", kTipsFoot, kTipsOrder + 2);
    Button& close = MakeButton(w, panel, "CloseTipsButton", "CLOSE", {170, kTipsFoot.y + 14, 200, kTipsFoot.h - 24},
                               kTipsOrder + 3);
    TipsBoardController& tips = panel.AddComponent<TipsBoardController>();
    tips.tipsTransform = &panel;
    tips.yMin = kTipsYMin;
    // Scrolled up far enough that the last line shows whole above the frame's lower border.
    const float windowFoot = w.camera.ScreenToWorldPoint({0, kTipsWindow.y + kTipsWindow.h}).y;
    const float lastLine = kTipsBoardAt.y + y + kTipsLineStep;
    const float halfLine = kTipsLineH * 0.5f / w.camera.pixelsPerUnit;
    tips.yMax = std::max(kTipsYMax, windowFoot + halfLine + 0.1f - lastLine);
    panel.SetActive(false);

    // "TipsOn" slides the panel in and out; the panel (and its scrolling) is on only while shown.
    Animator& a = board.AddComponent<Animator>();
    ObjectRef panelRef(&panel);
    auto show = [panelRef](bool on) {
        return [panelRef, on] {
            if (GameObject* p = panelRef.get()) p->SetActive(on);
        };
    };
    a.AddState("Hidden");
    a.AddState("SlideIn", kSlideSeconds, false, "Shown");
    a.AddState("Shown");
    a.AddState("SlideOut", kSlideSeconds, false, "Hidden");
    a.AddEvent("SlideIn", 0.0f, "ShowPanel", show(true));
    a.AddEvent("SlideOut", kSlideSeconds, "HidePanel", show(false));
    a.AddBoolTransition("Hidden", "TipsOn", true, "SlideIn");
    a.AddBoolTransition("SlideOut", "TipsOn", true, "SlideIn");
    a.AddBoolTransition("Shown", "TipsOn", false, "SlideOut");
    a.AddBoolTransition("SlideIn", "TipsOn", false, "SlideOut");

    if (auto* s = r.statsBar->GetComponent<StatsBarController>()) {
        s->closeTipsButton = &close;
        s->tipsAnimator = &a;
    }
    r.closeTipsButton = &close;
}

// ---- Game-over panel -------------------------------------------------------------------------

void BuildGameOverPanel(World& w, SceneRefs& r) {
    GameObject& panel = w.CreateObject("GameOverPanel");
    panel.SetActive(false);  // the game controller switches it on once a game is under way

    GameObject& canvas = Child(w, panel, "GameOverCanvas");
    // Between the stats bar and the hand, over neither.
    ScreenPicture(canvas, "gameover_panel", PanelPlaces::kGameOver, kGameOverOrder);
    SpriteRenderer& vignette =
        ScreenPicture(Child(w, canvas, "Vignette"), "gameover_prisoner", {40, 166, 460, 281}, kGameOverOrder + 1);
    SpriteRenderer& title =
        ScreenPicture(Child(w, canvas, "Title"), "title_prisoner", {70, 457, 400, 68}, kGameOverOrder + 1);
    SpriteRenderer& subTitle =
        ScreenPicture(Child(w, canvas, "SubTitle"), "subtitle_govern", {70, 528, 400, 45}, kGameOverOrder + 1);
    Label(w, canvas, "ScoreCaption", "SCORE", {70, 582, 200, 23}, 16, kGameOverOrder + 1).color = kCaptionColour;
    Label(w, canvas, "LevelCaption", "LEVEL", {270, 582, 200, 23}, 16, kGameOverOrder + 1).color = kCaptionColour;
    TextLabel& score = Label(w, canvas, "GameOverScore", "0", {70, 605, 200, 43}, 32, kGameOverOrder + 1);
    TextLabel& level = Label(w, canvas, "GameOverLevel", "1", {270, 605, 200, 43}, 32, kGameOverOrder + 1);
    // On the panel's dark ground, under the daily mark (to y 669) and above the red frame's lower
    // edge (y 733).
    Button& retry = MakeButton(w, canvas, "RetryButton", "RETRY", {64, 669, 196, 64}, kGameOverOrder + 1);
    Button& mainMenu = MakeButton(w, canvas, "MainMenuButton", "MENU", {280, 669, 196, 64}, kGameOverOrder + 1);
    retry.interactable = false;  // the slide-in makes them pressable
    mainMenu.interactable = false;
    canvas.SetActive(false);

    GameOverManager& g = panel.AddComponent<GameOverManager>();
    g.enemyMask = LayerSets::enemy;
    g.wallMask = LayerSets::wall;
    g.alliedMask = LayerSets::allied;
    g.vignette = &vignette;
    g.title = &title;
    g.subTitle = &subTitle;
    g.dieSp = "title_died";
    g.prisonerSp = "title_prisoner";
    g.prisonerImageSp = "gameover_prisoner";
    g.diedImageSp = "gameover_died";
    g.staminaSp = "subtitle_stamina";
    g.governSp = "subtitle_govern";
    g.scoreText = &score;
    g.levelText = &level;
    g.retryButton = &retry;
    g.mainMenuButton = &mainMenu;
    g.gameoverCanvas = &canvas;
    if (GameObject* menu = r.menu.get()) g.menuAnimator = menu->GetComponent<Animator>();

    // Each "GameOverTrigger" slides the panel in or out; the buttons work only while it rests
    // shown.
    Animator& a = panel.AddComponent<Animator>();
    g.panelAnimator = &a;
    ComponentRef<GameOverManager> gref(&g);
    auto call = [gref](void (GameOverManager::*op)()) {
        return [gref, op] {
            if (GameOverManager* m = gref.get()) (m->*op)();
        };
    };
    a.AddState("Hidden");
    a.AddState("SlideIn", kSlideSeconds, false, "Shown");
    a.AddState("Shown");
    a.AddState("SlideOut", kSlideSeconds, false, "Hidden");
    a.AddEvent("SlideIn", 0.0f, "DisableButtons", call(&GameOverManager::DisableButtons));
    a.AddEvent("SlideIn", kSlideSeconds, "EnableButtons", call(&GameOverManager::EnableButtons));
    a.AddEvent("SlideOut", 0.0f, "DisableButtons", call(&GameOverManager::DisableButtons));
    a.AddEvent("SlideOut", kSlideSeconds, "CloseCanvas", call(&GameOverManager::CloseCanvas));
    a.AddTriggerTransition("Hidden", "GameOverTrigger", "SlideIn");
    a.AddTriggerTransition("Shown", "GameOverTrigger", "SlideOut");

    r.gameOverManager = &panel;
}

// ---- Tutorial overlay ------------------------------------------------------------------------

void BuildTutorialOverlay(World& w, SceneRefs& r) {
    GameObject& overlay = w.CreateObject("TutorialOverlay");
    overlay.SetActive(false);  // the tutorial board switches it on

    // The banner sits under the hand, where it hides neither the board nor the cards, and is
    // tall enough for four lines at every text size. It gives way to the tips board. SKIP, on
    // every banner, stands at its right end inside the frame, a finger's size, beside the words
    // and never over them.
    GameObject& bannerPanel = Child(w, overlay, "TutorialBannerPanel");
    constexpr UiRect kBanner{6, 838, 528, 118};
    constexpr float kFrameX = 16, kFrameY = 12;  // the picture's frame, in logical pixels
    constexpr UiRect kSkip{kBanner.x + kBanner.w - kFrameX - 8 - 104,
                           kBanner.y + (kBanner.h - ButtonGrid::kMinSide) / 2, 104, ButtonGrid::kMinSide};
    ScreenPicture(bannerPanel, "tutorial_banner", kBanner, kTutorialOrder);
    TextLabel& banner = Label(w, bannerPanel, "TutorialBanner", "",
                              {kBanner.x + kFrameX, kBanner.y + kFrameY,
                               kSkip.x - ButtonGrid::kGap - kBanner.x - kFrameX, kBanner.h - 2 * kFrameY},
                              17, kTutorialOrder + 1);
    Button& skip = MakeButton(w, overlay, "SkipTutorialButton", "SKIP", kSkip, kTutorialOrder + 2);
    // Points at the cell the second step asks for.
    GameObject& target = Child(w, overlay, "TutorialTarget", {2, 2, 0});
    target.AddComponent<SpriteRenderer>("cursor_walk", "Effects", kTutorialOrder);
    target.SetActive(false);

    TutorialManager& t = overlay.AddComponent<TutorialManager>();
    t.weaponCardTemplate = Templates().Of(Objects::weaponCard);
    t.bannerText = &banner;
    t.tipsButton = r.tipsButton;
    t.menuButton = r.pauseButton;
    t.skipButton = &skip;
    t.bannerPanel = &bannerPanel;
    if (GameObject* tips = w.FindByName("TipsPanel")) t.tipsPanel = tips;

    // Each "NextTutorial" moves the overlay on by one step.
    Animator& a = overlay.AddComponent<Animator>();
    a.AddState("Waiting");
    const char* steps[] = {"Step0", "Step1", "Step2", "Step3", "Step4", "Step5", "Step6"};
    std::string from = "Waiting";
    for (const char* s : steps) {
        a.AddState(s);
        a.AddTriggerTransition(from, "NextTutorial", s);
        from = s;
    }
    ObjectRef targetRef(&target);
    auto mark = [targetRef](bool on) {
        return [targetRef, on] {
            if (GameObject* m = targetRef.get()) m->SetActive(on);
        };
    };
    a.AddEvent("Step1", 0.0f, "ShowTarget", mark(true));
    a.AddEvent("Step2", 0.0f, "HideTarget", mark(false));

    r.tutorialOverlay = &overlay;
}

}  // namespace

// ---- Intro -----------------------------------------------------------------------------------

void BuildIntroPart(World& w) {
    GameObject& intro = w.CreateObject("IntroPanel");
    // The picture is a backdrop over the whole screen: a tap on it reaches none of the menu's
    // buttons beneath (a game started, a panel opened there, unseen), and Tab picks its CLOSE alone.
    Backdrop(w, intro, "IntroBackdrop", "intro", {0, 0, kScreenW, kScreenH}, kIntroOrder);
    const char* story[] = {
        "Mr. Smith is locked up for a job he never pulled.",
        "Ten floors of guards, bats and locked doors",
        "stand between him and the street.",
        "Every step costs stamina. Every card counts.",
        "Get him out.",
    };
    float y = 520;
    for (const char* line : story) {
        // One story, one size: the longer lines would otherwise shrink alone.
        Label(w, intro, "IntroLine", line, {20, y, 500, 40}, 20, kIntroOrder + 1).fitGroup = "IntroLine";
        y += 44;
    }
    Button& close = MakeButton(w, intro, "CloseIntroButton", "CLOSE", {170, 820, 200, 80}, kIntroOrder + 2);
    intro.SetActive(false);
    IntroManager& m = intro.AddComponent<IntroManager>();
    m.closeBtn = &close;
    intro.SetActive(true);
}

namespace {

// ---- Airships --------------------------------------------------------------------------------

void BuildAirshipSpawner(World& w) {
    GameObject& o = w.CreateObject("ZeppelinSpawner", kAirshipLane);
    ZeppelinSpawner& s = o.AddComponent<ZeppelinSpawner>();
    s.zeppelinTemplate = Templates().zeppelin;
    s.secToSpawn = kAirshipInterval;
    s.xMin = kAirshipXMin;
    s.xMax = kAirshipXMax;
}

const std::vector<std::string>& AirshipPhrases() {
    static const std::vector<std::string> phrases = {
        "THE WALLS HAVE EARS",       "LIGHTS OUT AT TEN",
        "NOBODY LEAVES THE YARD",    "KEEP YOUR HEAD DOWN",
        "THE GUARDS CHANGE AT DAWN", "DIG DEEP, RUN FAST",
        "ONE DOOR. ONE CHANCE.",     "THE STREET IS CLOSER THAN YOU THINK",
        "STAY IN YOUR CELL",         "TRUST NO ONE IN STRIPES",
    };
    return phrases;
}

}  // namespace

void AddAmbienceTemplates(SceneTemplates& t) {
    t.zeppelin = {"Zeppelin", [](GameObject& o) {
                      // The banner hangs under the airship: the picture is drawn above the object's
                      // centre.
                      SpriteRenderer& ship = o.AddComponent<SpriteRenderer>("zeppelin", "Board", kAirshipOrder);
                      ship.size = {2.2f, 1.0f};
                      ship.offset = {0.0f, 0.45f};
                      TextLabel& banner = o.AddComponent<TextLabel>("", UiRect{}, 15.0f);
                      banner.worldSpace = true;
                      banner.sortingLayer = "Board";
                      banner.sortingOrder = kAirshipOrder + 1;
                      ZeppelinController& z = o.AddComponent<ZeppelinController>();
                      z.phrases = AirshipPhrases();
                      z.banner = &banner;
                      z.speed = kAirshipSpeed;
                      z.duration = kAirshipDuration;
                  }};
}

void BuildHudPart(World& w, SceneRefs& r) {
    BuildStatsBar(w, r);
    BuildTipsBoard(w, r);
    BuildGameOverPanel(w, r);
    BuildTutorialOverlay(w, r);
    BuildAirshipSpawner(w);
}

void WireHudPart(SceneRefs& r) {
    if (GameObject* bar = r.statsBar.get())
        if (auto* s = bar->GetComponent<StatsBarController>()) s->tutorial = r.tutorialOverlay;
}

// ---- The ending ------------------------------------------------------------------------------

void BuildLastScene(World& w) {
    // The same camera as the main scene's: "Tilt" shakes it and throws its dust.
    GameObject& cam = w.CreateObject("MainCamera", {4.5f, 3.6f, -10.0f});
    cam.AddComponent<ParticleEffect>("camera", 0.6f, false);
    ComponentRef<CameraScript> dust(&cam.AddComponent<CameraScript>());
    Animator& tilt = cam.AddComponent<Animator>();
    tilt.AddState("Idle");
    tilt.AddState("Tilt", 0.35f, false, "Idle");
    tilt.AddTriggerTransition("", "Tilt", "Tilt");
    tilt.AddEvent("Tilt", 0.0f, "PlayParticles", [dust] {
        if (CameraScript* c = dust.get()) c->PlayParticles();
    });

    // The save manager forgets the finished run when the player restarts.
    w.CreateObject("SaveManager").AddComponent<SaveManager>();

    GameObject& scene = w.CreateObject("EndingBackground");
    // The night behind everything, the prisoner on the wall and the bomb in the sky over it.
    ScreenPicture(scene, "ending_background", {0, 0, kScreenW, kScreenH}, 0).sortingLayer = "Floor";
    // The words sit on the dark ground under the wall, clear of the moon and the stars.
    Label(w, scene, "EndingTitle", "MR. SMITH BROKE OUT", {20, 626, 500, 46}, 34, 1);
    Label(w, scene, "EndingLine", "Ten floors behind him. The street ahead.", {20, 672, 500, 28}, 20, 1);
    Label(w, scene, "EndlessLine", "ENDLESS MODE UNLOCKED", {20, 704, 500, 32}, 22, 1).color = kCaptionColour;
    GameObject& prisoner = Child(w, scene, "EndingPrisoner", {4.5f, 2.0f, 0.0f});
    prisoner.AddComponent<SpriteRenderer>("prisoner", "Characters", 5).size = {1.6f, 1.6f};

    GameObject& bomb = w.CreateObject("EndingBomb", {4.5f, 5.5f, 0.0f});
    bomb.AddComponent<SpriteRenderer>("ending_bomb", "Effects", 5).size = {3.0f, 3.0f};
    bomb.SetActive(false);

    GameObject& restartUi = w.CreateObject("EndingButtons");
    Button& restart = MakeButton(w, restartUi, "RestartButton", "RESTART", {140, 780, 260, 90});

    GameObject& ending = w.CreateObject("Ending");
    ending.SetActive(false);
    AudioSource& source = ending.AddComponent<AudioSource>();
    LastSceneController& c = ending.AddComponent<LastSceneController>();
    c.planeSource = &source;
    c.bombClip = SoundLibrary::Get("bomb");
    c.music = SoundLibrary::Get("endingMusic");
    c.bomb = &bomb;
    c.restartButton = &restart;
    // The ending's clip: the bomb goes off two seconds in.
    Animator& a = ending.AddComponent<Animator>();
    a.AddState("Ending", kEndingTiltAt + 0.5f, false, "Done");
    a.AddState("Done");
    ComponentRef<LastSceneController> cref(&c);
    a.AddEvent("Ending", kEndingTiltAt, "CameraTilt", [cref] {
        if (LastSceneController* l = cref.get()) l->CameraTilt();
    });
    ending.SetActive(true);
}

}  // namespace zarvik
