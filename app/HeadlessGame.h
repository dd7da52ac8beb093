#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AppOptions.h"
#include "platform/DirectoryLock.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "platform/headless/HeadlessScript.h"
#include "platform/headless/InputRecorder.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/online/GamesServiceClient.h"
#include "platform/online/HttpTransport.h"
#include "platform/online/RunRecorder.h"
#include "scenes/KeyTouches.h"

namespace zarvik {

// The game's services and main scene for one run of the program, window or not.
class GameSession {
public:
    // Where the games service's server is and what carries requests to it (the desktop's
    // libcurl, the browser's fetch). Without an address the local service is the only one and
    // the game plays as it always has.
    struct Online {
        std::string url;
        std::function<std::unique_ptr<HttpTransport>()> transport;
    };
    // Runs before the main scene loads, with the preference store and the data directory (empty
    // when it cannot be used): the place to set the start state the scene reads as it wakes.
    using Prepare = std::function<void(PrefStore& prefs, const std::filesystem::path& dataDir)>;
    // `saving` false plays as a game whose data directory cannot be used does: nothing is read or written.
    // Nothing at all is made (no files read, no world) when another game holds the data
    // directory: `busy` is set and `error` says so.
    GameSession(const std::string& dataDir, uint64_t seed, bool verbose, bool syncToDisk = true,
                const Prepare& prepare = {}, bool saving = true, const Online& online = {});
    ~GameSession();
    // Loads the main scene anew from the data directory as it stands (a launch's scene).
    void LoadMainScene();
    static constexpr const char* kNoDataDirectoryNotice =
        "Progress cannot be saved: the data directory cannot be used. Play goes on.";
    std::unique_ptr<DirectoryLock> lock;  // held for the session's life, so it goes last
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<LocalGamesService> games;
    std::unique_ptr<Services> services;
    std::unique_ptr<GamesServiceClient> client;  // only with a server's address
    std::unique_ptr<RunRecorder> runs;
    std::unique_ptr<World> world;
    // Every frame of the run goes through it: the runner sets its source, filter, recorder, checks.
    std::unique_ptr<FrameDriver> driver;
    uint64_t seed;
    std::string error;  // set when the data directory cannot be used (or its preferences cannot be read)
    bool busy = false;  // another game holds the data directory (or its lock cannot be taken): stop without touching it
};

// A script file, parsed; a file over kMaxScriptBytes (far more than any script needs: `/dev/zero`,
// say) is refused as it is read.
constexpr size_t kMaxScriptBytes = 4u << 20;
ScriptParseResult LoadScript(const std::string& path);

// Runs the main scene without a window: a script or plain frames, then the dump and a summary line.
class HeadlessGame : public ScriptHost {
public:
    explicit HeadlessGame(GameSession& session) : session_(session), keys_(*session.world) {}
    int Run(const AppOptions& o);

    bool PlayerMayAim() override;
    std::optional<Vec2> SlotPoint(int slot) override;
    Button* FindButton(const std::string& name) override;
    // The dump, to a file or to standard output ("-"); false when any of it could not be written.
    bool WriteDump(const std::string& file) override;
    // The dump a run asked for at its end (`file`, if any): one that cannot be written is said and
    // makes a run that went well end with status 2, as a recording that cannot be written does.
    int DumpAtEnd(const std::optional<std::string>& file, int status);
    bool PressKey(const std::string& name) override { return keys_.Press(name); }
    bool KeysPending() override { return keys_.pending(); }
    void FillKeys(Input& input) override { keys_.Fill(input); }
    bool ServiceBusy() override;

    std::string Summary(uint64_t frames) const;

private:
    GameSession& session_;
    KeyTouches keys_;
};

}  // namespace zarvik
