/*
 * Sets up a real game session for the benchmarks and steps it frame by frame. The constructor
 * builds preferences, services, world and driver in that order, each on the one before, then loads
 * the main scene. The crowded level is made on top of that scene through the global GameManager
 * and BoardManager instances, so a scene must be loaded first.
 */
#include "BenchGame.h"

#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "core/Cell.h"
#include "flow/GameManager.h"
#include "flow/LevelVariables.h"
#include "platform/ComponentRef.h"
#include "scenes/MainScene.h"
#include "scenes/SceneTemplates.h"

namespace zarvik::bench {

namespace fs = std::filesystem;

namespace {
constexpr int32_t kCrowdedLevel = 10;
constexpr int32_t kHeldCycles = 1000000;

}  // namespace

BenchGame::BenchGame(uint64_t seed) : scratch_(std::make_unique<ScratchDirectory>("bench")), dir_(scratch_->path()) {
    prefs_ = std::make_unique<PrefStore>(dir_ / "prefs.txt", false);
    prefs_->SetInt("TutorialDone", 1);
    services_ = std::make_unique<Services>(*prefs_, seed);
    services_->dataDir = dir_;
    services_->syncToDisk = false;  // a scratch directory: the benchmarks measure the game, not the disk
    world_ = std::make_unique<World>(*services_);
    driver_ = std::make_unique<FrameDriver>(*world_);
    RegisterScenes(*world_);
    NewScene();
}

BenchGame::~BenchGame() {
    // The driver was built on the world and the world on the services, so they are taken down in
    // the reverse order.
    driver_.reset();
    world_.reset();
}

void BenchGame::NewScene() {
    world_->LoadSceneNow("MainScene");
    Step();  // every manager starts
}

void BenchGame::Step(int frames) {
    // A negative count becomes 0, as the unsigned cast would turn it into an enormous one.
    driver_->Frames(static_cast<uint64_t>(frames < 0 ? 0 : frames));
}

void BenchGame::StartCrowdedLevel() {
    GameManager* gm = GameManager::instance();
    gm->StartGame();
    Step();
    gm->level = kCrowdedLevel;
    LevelVariables::GenerateLevelVars(kCrowdedLevel);
    BoardManager* bm = BoardManager::instance();
    bm->InstantiateNewLevel();
    Step();  // the first level's objects go

    // Extra company on every third free cell of the board, in turn: knife, gun, ally, mine, trap.
    const SceneTemplates& t = Templates();
    const Template* extras[] = {&t.Of(Objects::knifeEnemy), &t.Of(Objects::gunEnemy), &t.Of(Objects::allied),
                                &t.Of(Objects::mine), &t.Of(Objects::trap)};
    const GameObject* prisoner = bm->player.get();
    // Without a prisoner, {-1, -1} matches no cell of the loops, which start at 0.
    Cell prisonerCell = prisoner ? CellOf(prisoner->position()) : Cell{-1, -1};
    size_t next = 0;
    int freeSeen = 0;
    for (int32_t x = 0; x < bm->MAXGRID; ++x)
        for (int32_t y = 0; y < bm->MAXGRID; ++y) {
            Cell c{x, y};
            if (!bm->board.Empty(c) || c == prisonerCell) continue;
            // Free cells 0, 3, 6, 9 and 12 get knife, gun, ally, mine and trap, and cell 15 starts
            // again with a knife. The prisoner's cell is skipped before the count.
            if (freeSeen++ % 3 != 0) continue;
            bm->PlaceAt(*extras[next++ % std::size(extras)], c, true, true);
        }
    // A fresh turn cycle with the newcomers in it and the prisoner left out.
    gm->HoldPlayerTurn(kHeldCycles);
    gm->TakeTurnBack();
    gm->turnManagerInstantiated = false;
    gm->GAMESTART = true;
    gm->GAMEPAUSED = false;
    Step();
}

void BenchGame::KeepCrowdedLevelRunning() {
    GameManager* gm = GameManager::instance();
    // A missing manager, an ended game or a move to another level all lead to a rebuild from a new
    // scene.
    if (gm && gm->GAMESTART && gm->level == kCrowdedLevel) return;
    NewScene();
    StartCrowdedLevel();
}

int BenchGame::RunOneTurnCycle(int maxFrames) {
    GameManager* gm = GameManager::instance();
    uint64_t start = gm->cyclesStarted;
    for (int i = 1; i <= maxFrames; ++i) {
        Step();
        // Fetched again after each step, as the manager may be gone by then; that also ends the
        // wait and returns the frame count, not -1.
        gm = GameManager::instance();
        if (!gm || gm->cyclesStarted != start) return i;
    }
    return -1;
}

}  // namespace zarvik::bench
