/*
 * Runs the menu's actions and deals out turns while a game is on. Each frame in which a game is
 * under way and nobody holds the turn, Update either builds a new cycle from the characters on the
 * board or hands the turn to the entry at turnIndex; EndTurn releases the holder and moves the
 * index on. The start button leads to the tutorial, a saved game, a new game or a resume, tried in
 * that order. Starting any run clears turnManagerInstantiated, so that its first handout builds a
 * fresh cycle instead of walking the previous run's list.
 */
#include "flow/GameManager.h"

#include "board/BoardManager.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/HistoryCues.h"
#include "core/MedalCues.h"
#include "core/SoundCues.h"
#include "core/StatsCues.h"
#include "core/Tags.h"
#include "flow/GameOverManager.h"
#include "flow/LevelVariables.h"
#include "flow/ScoreManager.h"
#include "platform/GameObject.h"
#include "platform/RunCues.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "save/SaveManager.h"

namespace zarvik {

namespace {
void SetInteractable(const ComponentRef<Button>& b, bool on) {
    if (Button* x = b.get()) x->interactable = on;
}
// StartButtonImageChanger asks for this every frame, so the sprite is written only when it
// differs.
void SetSprite(const ComponentRef<Button>& b, const std::string& sprite) {
    if (Button* x = b.get(); x && x->sprite != sprite) x->sprite = sprite;
}
void Trigger(const ComponentRef<Animator>& a, const char* name) {
    if (Animator* x = a.get()) x->SetTrigger(name);
}
std::vector<ObjectRef> Snapshot(const World& world, const char* tag) {
    std::vector<ObjectRef> out;
    for (GameObject* o : world.FindAllWithTag(tag)) out.emplace_back(o);
    return out;
}
}  // namespace

bool GameManager::PlayerMayAim() const {
    const GameObject* p = world().FindWithTag(Tags::Player);
    const auto* pc = p ? p->GetComponent<PlayerController>() : nullptr;
    return pc && pc->MayAim();
}

void GameManager::Awake() {
    INFINITE = false;
    // A controller that does not get registered stops here, before it fills the shared flow outlet
    // or touches the preferences.
    if (!RegisterSingleton(this)) return;
    State(world()).outlets.flow.Fill(*this, *this);
    world().targetFrameRate = 60;
    PrefStore& prefs = Prefs(world());
    // Until the tutorial is done its flag outranks a save: StartOrContinueGame tests SHOWTUTORIAL
    // before gameSavedToLoad, even if the offer below sets the latter.
    if (!prefs.HasKey("TutorialDone")) {
        prefs.DeleteKey("SavedGame");
        gameSavedToLoad = false;
        SHOWTUTORIAL = true;
    }
    if (SaveManager::ContinueOnOffer(prefs, world().services().dataDir)) gameSavedToLoad = true;
    if (prefs.HasKey("Infinite") && prefs.GetInt("Infinite") > 0) {
        if (GameObject* l = infiniteL.get()) l->SetActive(true);
        if (GameObject* r = infiniteR.get()) r->SetActive(true);
        INFINITE = true;
    }
}

void GameManager::Start() {
    LevelVariables::GenerateLevelVars(world(), level);
    characters.clear();
    for (auto* b : {startButtonL.get(), startButtonR.get()})
        if (b) b->AddListener([this] { StartOrContinueGame(); });
    if (Button* b = moreGamesBtn.get()) b->AddListener([this] { MoreGames(); });
    for (auto* b : {strL.get(), strR.get()})
        if (b) b->AddListener([this] { RateTheGame(); });
}

void GameManager::Update() {
    if (GAMESTART && !ACTIVECHARACTER) {
        if (turnManagerInstantiated)
            SpawnNextTurn();
        else
            PrepareTurnManager();
    }
    StartButtonImageChanger();
}

void GameManager::PrepareTurnManager() {
    turnManagerInstantiated = true;
    characters.clear();
    turnIndex = 0;
    mines = Snapshot(world(), Tags::Mine);
    bombs = Snapshot(world(), Tags::Bomb);
    enemies = Snapshot(world(), Tags::Enemy);
    player = ObjectRef(world().FindWithTag(Tags::Player));
    allieds = Snapshot(world(), Tags::Allied);
    ++cyclesStarted;

    // The order of these pushes is the order of play: mines, prisoner, bombs, enemies, allies.
    // With two mines, one bomb and three enemies, the prisoner has index 2, the bomb 3 and the
    // enemies 4 to 6.
    for (auto& m : mines) characters.push_back(m);
    // HoldPlayerTurn(2) leaves him out of the next two cycles (2 to 1, then 1 to 0); the third
    // finds 0, unlocks him and lists him again.
    if (holdPlayer <= 0) {
        if (GameObject* p = player.get()) {
            if (auto* pc = p->GetComponent<PlayerController>()) pc->LOCKED = false;
            characters.push_back(player);
        }
    } else {
        holdPlayer -= 1;
    }
    for (auto& b : bombs) characters.push_back(b);
    for (auto& e : enemies) characters.push_back(e);
    for (auto& a : allieds) characters.push_back(a);

    // With nobody to play, no turn is handed out, and neither the invisibility countdown nor the
    // save happens. As index 0 is already past the end of an empty list, the next handout builds
    // the cycle again.
    if (characters.empty()) return;
    Hand(characters.front());
    // Invisibility is counted in cycles, not turns: a value of 3 reaches 0 at the third cycle
    // start from then on.
    if (State(world()).prisoner.invisible > 0) State(world()).prisoner.invisible -= 1;
    if (GAMESTART) ZK_INVOKE(SaveGame, 1.0f);
}

// The index is not advanced here but in EndTurn, so calling this twice within one turn picks the
// same character and skips nobody.
void GameManager::SpawnNextTurn() {
    if (turnIndex >= static_cast<int32_t>(characters.size())) {
        PrepareTurnManager();
        return;
    }
    const ObjectRef& next = characters[static_cast<size_t>(turnIndex)];
    // A character gone since the snapshot still has its place in the list; ending its turn moves
    // the index past it, and the next handout tries the following entry.
    if (!next) {
        EndTurn();
        return;
    }
    Hand(next);
}

void GameManager::EndTurn() {
    if (SoundCues* a = Sounds(world())) a->StopWalkAudio();
    Hand(ObjectRef());
    if (StatsCues* s = StatsBar(world())) s->CheckPlayerStats();
    turnIndex += 1;
    // This paces nothing: the next frame's handout (Update) gives the next character the turn
    // long before this falls due, and it then hands the holder the turn it already holds. Only
    // when it falls due in a frame whose steps have just ended a turn does it hand out the next
    // turn (or start the next cycle) itself, at that frame's end instead of at the next frame's
    // handout: about one call in a hundred in the bot's games, and the stored games play it so.
    ZK_INVOKE(SpawnNextTurn, 0.3f);
}

// Unlike EndTurn this leaves turnIndex alone, so the next handout offers the turn to the same
// entry again.
void GameManager::TakeTurnBack() {
    Hand(ObjectRef());
}

void GameManager::Hand(const ObjectRef& next) {
    HandTurn(next);
    const GameObject* o = next.get();
    // An empty `next` counts as not the prisoner's turn, so releasing the turn also puts the
    // watcher to rest.
    if (GameObject* g = gameOverManager.get())
        if (auto* watcher = g->GetComponent<GameOverManager>()) watcher->WatchTurn(o && o->tag == Tags::Player);
}

void GameManager::HoldPlayerTurn(int32_t num) {
    // The new count replaces the old one: a call with 1 while 3 cycles remain shortens the hold.
    holdPlayer = num;
    if (GameObject* p = world().FindWithTag(Tags::Player))
        if (auto* pc = p->GetComponent<PlayerController>()) pc->LOCKED = true;
}

bool GameManager::StartsAfresh() {
    RunCues* runs = world().services().runs;
    return runs && runs->StartAfresh(FreshStart{});
}

void GameManager::StartOrContinueGame() {
    // Only a brand new game may move to a scene of its own; tutorial, saved game and resume stay
    // in this one. The test comes first because the music and buttons here must stay untouched
    // when it does move.
    if (!SHOWTUTORIAL && !gameSavedToLoad && !GAMESTART && StartsAfresh()) return;
    if (SoundCues* a = Sounds(world())) a->StopMusic();
    StopButtons();
    if (SHOWTUTORIAL) {
        ShowTutorial();
        return;
    }
    if (gameSavedToLoad) {
        // Cleared before the delayed load, so a later press does not load the same save a second
        // time.
        gameSavedToLoad = false;
        Trigger(menuAnimator, "MoveMenu");
        ZK_INVOKE(LoadGame, 0.5f);
        DebugLogLine(world(), "LoadingGame");
        return;
    }
    Trigger(menuAnimator, "MoveMenu");
    // With a game already under way the press is a resume: lifting the pause is enough, and the
    // board and turn order stay as they were.
    if (!GAMESTART)
        ZK_INVOKE(StartGame, 0.5f);
    else
        GAMEPAUSED = false;
}

void GameManager::StopButtons() {
    SetInteractable(startButtonL, false);
    SetInteractable(startButtonR, false);
    // The buttons come back by themselves after two seconds, well after the half-second delay of a
    // start or load, so a quick second press cannot queue another.
    ZK_INVOKE(ResetButtons, 2.0f);
}

void GameManager::ResetButtons() {
    SetInteractable(startButtonL, true);
    SetInteractable(startButtonR, true);
}

void GameManager::StartGame() {
    ++runsStarted;
    if (SoundCues* a = Sounds(world())) a->BombAudio();
    runContinued = false;
    level = 1;
    // The level's variables must be made before the board is built further down, and again for
    // each run, since the previous one may have ended on a higher level.
    LevelVariables::GenerateLevelVars(world(), level);
    turnManagerInstantiated = false;
    StopButtons();
    GAMEPAUSED = false;
    if (ScoreManager* s = ScoreManager::In(world())) s->score = 0;
    if (GameObject* b = playBoard.get()) b->SetActive(true);
    if (BoardManager* bm = BoardManager::In(world())) bm->BuildBoardAndStart();
    if (HistoryCues* h = History(world())) h->RunStarted();
    ZK_INVOKE(EnableGameOverManager, 2.0f);
}

void GameManager::LoadGame() {
    ++runsContinued;
    if (SoundCues* a = Sounds(world())) a->BombAudio();
    // Level and score are not reset here as they are in StartGame, because this run goes on from
    // its save.
    runContinued = true;
    turnManagerInstantiated = false;
    StopButtons();
    GAMEPAUSED = false;
    if (GameObject* b = playBoard.get()) b->SetActive(true);
    if (SaveManager* s = SaveManager::In(world())) s->Load();
    if (HistoryCues* h = History(world())) h->RunStarted();
    ZK_INVOKE(EnableGameOverManager, 2.0f);
}

void GameManager::ShowTutorial() {
    ++runsStarted;
    if (SoundCues* a = Sounds(world())) a->BombAudio();
    runContinued = false;
    level = 0;
    turnManagerInstantiated = false;
    StopButtons();
    GAMEPAUSED = false;
    if (ScoreManager* s = ScoreManager::In(world())) s->score = 0;
    if (GameObject* b = playBoard.get()) b->SetActive(true);
    if (BoardManager* bm = BoardManager::In(world())) bm->BuildTutorial();
    if (HistoryCues* h = History(world())) h->RunStarted();
    Trigger(menuAnimator, "MoveMenu");
}

void GameManager::GoNextLevel() {
    // ShowTutorial does not schedule EnableGameOverManager, so a player leaving level 0 gets the
    // game-over object switched on here.
    if (GameObject* g = gameOverManager.get()) g->SetActive(true);
    // Leaving level 9 still leads to level 10; leaving level 10 wins the run, unless INFINITE is
    // set, when levels go on without end.
    if (INFINITE || level <= 9) {
        if (SoundCues* a = Sounds(world())) {
            a->StopWalkAudio();
            a->BombAudio();
        }
        level += 1;
        LevelVariables::GenerateLevelVars(world(), level);
        // The turn is taken from its holder before the board changes under it. Stamina carries
        // over with a bonus: 30 left becomes 80.
        Hand(ObjectRef());
        State(world()).prisoner.stamina += 50;
        if (BoardManager* bm = BoardManager::In(world())) bm->InstantiateNewLevel();
        return;
    }
    // The run is won: its line goes into the history before the ending replaces the scene.
    if (HistoryCues* h = History(world())) h->RecordEscape();
    world().LoadScene("LastScene");
    CountMedal(world(), "zarvik.infinite");
}

void GameManager::PauseGame() {
    if (SoundCues* a = Sounds(world())) a->PlayMusic();
    Trigger(menuAnimator, "MoveMenu");
    // GAMESTART stays set, which is how StartOrContinueGame later recognises a resume.
    GAMEPAUSED = true;
}

void GameManager::SaveGame() {
    if (SaveManager* s = SaveManager::In(world())) s->Save();
}

void GameManager::EnableGameOverManager() {
    if (GameObject* g = gameOverManager.get()) g->SetActive(true);
}

void GameManager::MoreGames() {
    auto& open = world().services().openUrl;
    if (open) open(moreGamesString);
    else
        DebugLogLine(world(), "Open " + moreGamesString);
}

void GameManager::RateTheGame() {
    auto& open = world().services().openUrl;
    if (open) open(rateTheGameString);
    else
        DebugLogLine(world(), "Open " + rateTheGameString);
}

void GameManager::AbandonSavedGame() {
    // Without a save waiting to be continued nothing is reset, so a call during a run does not
    // wipe that run's save. Once the flag is down, the start button offers a new game again.
    if (!gameSavedToLoad) return;
    gameSavedToLoad = false;
    if (SaveManager* s = SaveManager::In(world())) s->ResetSaveManager();
    DebugLogLine(world(), "SavedGameAbandoned");
}

void GameManager::StartButtonImageChanger() {
    bool cont = gameSavedToLoad || GAMESTART;
    SetSprite(startButtonL, cont ? contLSp : startLSp);
    SetSprite(startButtonR, cont ? contRSp : startRSp);
}

}  // namespace zarvik
