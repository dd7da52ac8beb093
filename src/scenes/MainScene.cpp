#include "scenes/MainScene.h"

#include "core/SoundLibrary.h"
#include "flow/GameManager.h"
#include "flow/LevelVariables.h"
#include "platform/AudioSource.h"
#include "platform/ParticleEffect.h"
#include "player/CameraScript.h"
#include "scenes/GameConfig.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "scenes/SceneSettings.h"
#include "ui/AudioManager.h"

namespace zarvik {

namespace {
SceneTemplates g_templates;
SceneRefs g_refs;

ComponentRef<AudioSource> AddSource(World& w, GameObject& parent, const char* clip) {
    GameObject& o = w.CreateObject(std::string("Audio_") + clip, {}, parent.handle());
    return &o.AddComponent<AudioSource>(SoundLibrary::Get(clip));
}

void BuildCamera(World& w, SceneRefs& r) {
    GameObject& cam = w.CreateObject("MainCamera", {4.5f, 3.6f, -10.0f});
    cam.AddComponent<ParticleEffect>("camera", 0.6f, false);
    CameraScript& script = cam.AddComponent<CameraScript>();
    Animator& a = cam.AddComponent<Animator>();
    a.AddState("Idle");
    a.AddState("Tilt", 0.35f, false, "Idle");
    a.AddTriggerTransition("", "Tilt", "Tilt");
    // The tilt's clip throws the camera's dust at its start.
    a.AddEvent("Tilt", 0.0f, "PlayParticles", [&script] { script.PlayParticles(); });
    r.camera = &cam;
}

void BuildAudio(World& w, SceneRefs& r) {
    GameObject& o = w.CreateObject("AudioManager");
    // The sources first, so the manager finds them set when it wakes.
    auto music = AddSource(w, o, "menuMusic");
    auto ambient = AddSource(w, o, "ambient");
    auto siren = AddSource(w, o, "siren");
    AudioManager& m = o.AddComponent<AudioManager>();
    m.musicAudio = music;
    m.ambientAudio = ambient;
    m.sirenAudio = siren;
    m.gun = AddSource(w, o, "gun");
    m.shotgun = AddSource(w, o, "shotgun");
    m.rifle = AddSource(w, o, "rifle");
    m.bat = AddSource(w, o, "bat");
    m.knife = AddSource(w, o, "knife");
    m.bomb = AddSource(w, o, "bomb");
    m.door = AddSource(w, o, "door");
    m.walk = AddSource(w, o, "walk");
    m.release = AddSource(w, o, "release");
    m.benefit = AddSource(w, o, "benefit");
    m.damage = AddSource(w, o, "damage");
    m.card = AddSource(w, o, "card");
    // The menu music plays when the scene opens.
    if (AudioSource* s = m.musicAudio.get()) s->Play();
    r.audioManager = &o;
}

void BuildMenu(World& w, SceneRefs& r) {
    GameObject& menu = w.CreateObject("Menu");
    Animator& a = menu.AddComponent<Animator>();
    // Each "MoveMenu" moves the menu out of or back over the board.
    a.AddState("Shown");
    a.AddState("SlideOut", 0.5f, false, "Hidden");
    a.AddState("Hidden");
    a.AddState("SlideIn", 0.5f, false, "Shown");
    a.AddTriggerTransition("Shown", "MoveMenu", "SlideOut");
    a.AddTriggerTransition("Hidden", "MoveMenu", "SlideIn");
    r.menu = &menu;
    r.startButtonL = &MakeButton(w, menu, "StartButtonL", "START", {60, 430, 200, 110});
    r.startButtonR = &MakeButton(w, menu, "StartButtonR", "START", {280, 430, 200, 110});
    // The row between the start buttons and the links: a game on the day's seed, past runs, settings.
    r.dailyBtn = &MakeButton(w, menu, "DailyButton", "DAILY", {60, 575, 130, 70});
    r.historyBtn = &MakeButton(w, menu, "HistoryButton", "HISTORY", {205, 575, 130, 70});
    r.settingsBtn = &MakeButton(w, menu, "SettingsButton", "SETTINGS", {350, 575, 130, 70});
    r.moreGamesBtn = &MakeButton(w, menu, "MoreGamesButton", "MORE GAMES", {60, 700, 200, 70});
    r.strL = &MakeButton(w, menu, "RateButtonL", "RATE", {280, 700, 94, 70});
    r.strR = &MakeButton(w, menu, "RateButtonR", "RATE", {386, 700, 94, 70});
    r.showLeaderBoardBtn = &MakeButton(w, menu, "LeaderboardButton", "RECORDS", {60, 782, 420, 70});
    // Shown by the menu's state (MenuRows): over a saved run, and in the pause panel.
    r.newGameBtn = &MakeButton(w, menu, "NewGameButton", "NEW GAME", {280, 782, 200, 70});
    r.musicBtn = &MakeButton(w, menu, "MusicSwitchButton", "MUSIC ON", {60, 700, 130, 70});
    r.soundBtn = &MakeButton(w, menu, "SoundSwitchButton", "SOUND ON", {205, 700, 130, 70});
    r.quitBtn = &MakeButton(w, menu, "QuitButton", "QUIT", {350, 700, 130, 70});
    // The menu's buttons take taps only while the menu lies over the board: from the start of its
    // slide out until it is back, their places on the screen belong to the board.
    std::vector<ComponentRef<Button>> buttons = {r.startButtonL, r.startButtonR,       r.moreGamesBtn, r.strL,
                                                 r.strR,         r.showLeaderBoardBtn, r.dailyBtn,     r.historyBtn,
                                                 r.settingsBtn,  r.newGameBtn,         r.musicBtn,     r.soundBtn,
                                                 r.quitBtn};
    auto enable = [buttons](bool on) {
        for (auto& b : buttons)
            if (Button* x = b.get()) x->enabled = on;
    };
    a.AddEvent("SlideOut", 0.0f, "DisableButtons", [enable] { enable(false); });
    a.AddEvent("Shown", 0.0f, "EnableButtons", [enable] { enable(true); });
    GameObject& il = w.CreateObject("InfiniteBadgeL", {}, menu.handle());
    GameObject& ir = w.CreateObject("InfiniteBadgeR", {}, menu.handle());
    il.SetActive(false);
    ir.SetActive(false);
    r.infiniteL = &il;
    r.infiniteR = &ir;
}

void BuildGameManager(World& w, SceneRefs& r) {
    GameObject& o = w.CreateObject("GameManager");
    // Switched off while its fields are set, as a scene editor holds them, then woken.
    o.SetActive(false);
    GameManager& gm = o.AddComponent<GameManager>();
    gm.playBoard = r.boardManager;
    gm.gameOverManager = r.gameOverManager;
    gm.menu = r.menu;
    gm.infiniteL = r.infiniteL;
    gm.infiniteR = r.infiniteR;
    gm.startButtonL = r.startButtonL;
    gm.startButtonR = r.startButtonR;
    gm.moreGamesBtn = r.moreGamesBtn;
    gm.strL = r.strL;
    gm.strR = r.strR;
    gm.menuAnimator = r.menu->GetComponent<Animator>();
    gm.moreGamesString = GameConfig::Get().moreGamesUrl;
    gm.rateTheGameString = GameConfig::Get().rateTheGameUrl;
    gm.level = 0;  // the menu fills the table with the row levels 0 and 1 share, and raises no record
    r.gameManager = &o;
    o.SetActive(true);
}

void BuildMainScene(World& w) {
    g_templates = SceneTemplates{};
    g_refs = SceneRefs{};
    SceneTemplates& t = g_templates;
    AddBoardTemplates(t);
    AddCardTemplates(t);
    AddPlayerTemplates(t);
    AddEnemyTemplates(t);
    AddHazardTemplates(t);
    AddAmbienceTemplates(t);

    SceneRefs& r = g_refs;
    BuildCamera(w, r);
    BuildAudio(w, r);
    BuildMenu(w, r);
    BuildRecordsPart(w, r);
    BuildSavePart(w, r);
    BuildBoardPart(w, r);
    BuildCardPart(w, r);
    BuildHudPart(w, r);
    BuildBeyondPart(w, r);
    BuildTeachingPart(w, r);
    BuildSettingsPart(w, r);
    BuildNoticePart(w, r);
    BuildDesktopPart(w, r);
    BuildIntroPart(w);
    BuildGameManager(w, r);
    WireBoardPart(r);
    WireHudPart(r);
}
}  // namespace

SceneTemplates& Templates() { return g_templates; }
const SceneRefs& MainSceneRefs() { return g_refs; }

void RegisterScenes(World& w) {
    w.RegisterScene("MainScene", BuildMainScene);
    w.RegisterScene("LastScene", BuildLastScene);
}

}  // namespace zarvik
