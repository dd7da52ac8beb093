#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AppOptions.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/InputRecorder.h"
#include "platform/headless/HeadlessScript.h"
#include "platform/headless/ScriptRunner.h"
#include "scenes/KeyTouches.h"

namespace zarvik {

// The game's services and main scene for one run of the program, window or not.
class GameSession {
public:
    // Runs before the main scene loads, with the preference store and the data directory (empty
    // when it cannot be used): the place to set the start state the scene reads as it wakes.
    using Prepare = std::function<void(PrefStore& prefs, const std::filesystem::path& dataDir)>;
    // `saving` false plays as a game whose data directory cannot be used does: nothing is read or written.
    GameSession(const std::string& dataDir, uint64_t seed, bool verbose, bool syncToDisk = true,
                const Prepare& prepare = {}, bool saving = true);
    ~GameSession();
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<LocalGamesService> games;
    std::unique_ptr<Services> services;
    std::unique_ptr<World> world;
    uint64_t seed;
    std::string error;  // set when the data directory cannot be used
};

// Runs the main scene without a window: a script or plain frames, then the dump and a summary line.
// A script file, parsed.
ScriptParseResult LoadScript(const std::string& path);

class HeadlessGame : public ScriptHost {
public:
    explicit HeadlessGame(GameSession& session) : session_(session), keys_(*session.world) {}
    int Run(const AppOptions& o);

    bool PlayerMayAim() override;
    std::optional<Vec2> SlotPoint(int slot) override;
    Button* FindButton(const std::string& name) override;
    void WriteDump(const std::string& file) override;
    void BeforeStep() override;
    bool PressKey(const std::string& name) override { return keys_.Press(name); }
    bool KeysPending() override { return keys_.pending(); }
    void FillKeys(Input& input) override { keys_.Fill(input); }

    InputRecorder* recorder = nullptr;  // records every frame's touches when set

    std::string Summary(uint64_t frames) const;

private:
    GameSession& session_;
    KeyTouches keys_;
};

}  // namespace zarvik
