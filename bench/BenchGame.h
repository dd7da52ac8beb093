#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/PrefStore.h"
#include "platform/ScratchDirectory.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"

namespace zarvik::bench {

// The real main scene on a seeded source, as a player's session has it: preferences and saves in
// a scratch data directory (removed again), the tutorial done, every manager started.
class BenchGame {
public:
    explicit BenchGame(uint64_t seed = 7);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    World& world() { return *world_; }
    // Runs every frame, as it does for the program's runners.
    FrameDriver& driver() { return *driver_; }
    void NewScene();
    void Step(int frames = 1);

    // A started game moved to a generated level 10, then crowded with extra knife and gun
    // enemies, allies, mines and traps on the free cells; the prisoner sits out the turn cycles
    // so the enemies' turns follow each other without waiting for a touch.
    void StartCrowdedLevel();
    // The crowded level again once the game on it has ended (the prisoner died or gave up).
    void KeepCrowdedLevelRunning();
    // Steps until the next turn cycle begins and answers the frames it took; -1 if none began
    // within `maxFrames`.
    int RunOneTurnCycle(int maxFrames = 60 * 120);

private:
    std::unique_ptr<ScratchDirectory> scratch_;  // the data directory, removed with the game
    std::filesystem::path dir_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<World> world_;
    std::unique_ptr<FrameDriver> driver_;
};

}  // namespace zarvik::bench
