#pragma once
#include <memory>
#include <string>

#include "AppOptions.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/ScriptRunner.h"

namespace zarvik {

// The game's services and main scene for one run of the program, window or not.
class GameSession {
public:
    GameSession(const std::string& dataDir, uint64_t seed, bool verbose);
    ~GameSession();
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<LocalGamesService> games;
    std::unique_ptr<Services> services;
    std::unique_ptr<World> world;
    uint64_t seed;
    std::string error;  // set when the data directory cannot be used
};

// Runs the main scene without a window: a script or plain frames, then the dump and a summary line.
class HeadlessGame : public ScriptHost {
public:
    explicit HeadlessGame(GameSession& session) : session_(session) {}
    int Run(const AppOptions& o);

    bool PlayerMayAim() override;
    std::optional<Vec2> SlotPoint(int slot) override;
    Button* FindButton(const std::string& name) override;
    void WriteDump(const std::string& file) override;

    std::string Summary(uint64_t frames) const;

private:
    GameSession& session_;
};

}  // namespace zarvik
