/*
 * Builds what one run of the game needs, in order of dependence, and plays it without a window.
 * The session takes the directory lock first, then makes preferences, services, the optional
 * online client with its recorder, the world and last the frame driver. Another game's lock ends
 * that early, while a directory that cannot be used only makes the run an unsaved one. The
 * headless runner then drives the finished session through a script or plain frames and closes
 * with the dump and a summary.
 */
#include "HeadlessGame.h"

#include "ReplaySession.h"

#include <fstream>
#include <iostream>

#include "core/GameState.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "platform/AtomicFile.h"
#include "platform/DataDirectory.h"
#include "platform/DirectoryLock.h"
#include "platform/headless/HeadlessScript.h"
#include "save/SaveManager.h"
#include "scenes/GameDump.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"
#include "ui/RunHistory.h"

namespace zarvik {

GameSession::GameSession(const std::string& dataDir, uint64_t s, bool verbose, bool syncToDisk, const Prepare& prepare,
                         bool saving, const Online& online)
    : seed(s) {
    std::filesystem::path dir = DataDirectory::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
    if (auto err = DataDirectory::Ensure(dir)) error = *err;
    bool usable = error.empty() && saving;
    std::string lockLine;
    bool lockOutOfReach = false;
    if (usable) {
        // One game per data directory, before any of its files is read.
        lock = std::make_unique<DirectoryLock>(dir);
        if (lock->state() == DirectoryLock::State::taken || lock->state() == DirectoryLock::State::refused) {
            busy = true;
            error = lock->state() == DirectoryLock::State::taken
                        ? "another Zarvik is using " + dir.string()
                        : lock->error() + "; the game cannot tell whether another Zarvik is using " + dir.string();
            // Preferences, services, world and driver are all still null here, so a caller must
            // look at busy before it touches them.
            return;
        }
        if (lock->state() == DirectoryLock::State::outOfReach) {
            // Another user's lock (a first run with sudo made it): this game may play, touching
            // nothing in the directory, whoever holds it.
            lockOutOfReach = true;
            usable = false;
            error = lock->error();
        } else if (lock->state() == DirectoryLock::State::held)
            DataDirectory::SweepTemporaries(
                dir, {"prefs.txt", SaveManager::kFileName,
                      std::string(SaveManager::kFileName) + SaveManager::kBackupSuffix, RunHistory::kFileName,
                      LocalGamesService::kFileName, Outbox::kFileName, RunChain::kFileName, DeviceKey::kFileName});
        else
            lockLine = "Data directory not locked (" + lock->error() + ")";
    }
    prefs = usable ? std::make_unique<PrefStore>(dir / "prefs.txt", syncToDisk) : std::make_unique<PrefStore>();
    // Preferences that are there but cannot be read say whether a run is on offer, and which: the
    // run is not saved without them (the save manager holds back), but the history and the
    // games service keep their own files (the Services tell the player).
    const bool prefsOutOfReach = prefs->readError().has_value();
    if (prefsOutOfReach) error = *prefs->readError();
    // An empty path stands for no directory, here as in what the online client, the recorder and
    // prepare are given.
    games = std::make_unique<LocalGamesService>(usable ? dir : std::filesystem::path());
    services = std::make_unique<Services>(*prefs, seed);
    services->log.echo = verbose;
    services->ReportTo(*games);
    services->seedUsed = seed;
    services->syncToDisk = syncToDisk;
    games->syncToDisk = syncToDisk;
    if (usable) services->dataDir = dir;
    if (!lockLine.empty()) services->log.Log(lockLine);
    if (lockOutOfReach) services->SavesHeld(error, "It is left as it is; nothing is saved this run");
    // Preferences or a lock out of reach are told in their own words; this general notice is left
    // for a directory that failed and for saving turned off.
    if (!usable && !prefsOutOfReach && !lockOutOfReach) {
        // Said the same way whatever the reason, so a replay of this run (which has none) says it too.
        services->unsavedNoticeGiven = true;
        services->Notify(kNoDataDirectoryNotice);
    }
    // It takes both an address and a transport; with only one of them client and runs stay null
    // and the local service works alone.
    if (!online.url.empty() && online.transport) {
        const std::filesystem::path kept = usable ? dir : std::filesystem::path();
        client = std::make_unique<GamesServiceClient>(
            *games, online.transport(), GamesServiceClient::Config{online.url, kept, syncToDisk, {}}, *services);
        services->games = client.get();
        services->online = client.get();
        runs =
            std::make_unique<RunRecorder>(*client, *services, RunRecorder::Config{kept, syncToDisk, ReplaySession::DataFiles()});
        services->runs = runs.get();
        // The day's ranked run goes on, at every launch, on the day's seed.
        if (auto continued = runs->ContinuedSeed()) {
            // The continued seed replaces the given one before the world exists, so the first
            // scene loads on it, and the member follows so that the summary names the seed really
            // played.
            seed = *continued;
            services->Reseed(seed);
        }
    }
    if (prepare) prepare(*prefs, usable ? dir : std::filesystem::path());
    world = std::make_unique<World>(*services);
    RegisterScenes(*world);
    LoadMainScene();
    driver = std::make_unique<FrameDriver>(*world);
    // Attaching needs the driver, so by now LoadMainScene has already told the recorder of the
    // first scene.
    if (runs) runs->Attach(*driver);
}

void GameSession::LoadMainScene() {
    if (runs) runs->SceneLoading(services->seedUsed, true);
    world->LoadSceneNow("MainScene");
}

// Driver and world go first, while everything they refer to is alive. The other members then fall
// in reverse order of declaration, runs and client before services, so services must drop its
// pointers to both here or be left holding freed objects. After a busy start services is null.
GameSession::~GameSession() {
    driver.reset();
    world.reset();
    if (services) {
        services->runs = nullptr;
        services->online = nullptr;
        services->games = games.get();
    }
}

bool HeadlessGame::PlayerMayAim() { return GameQueries::PlayerMayAim(); }

// The order of the tests matters: requests in flight count even when offline, but queued entries
// do not, or a caller waiting for quiet would wait for answers that cannot come. With three
// entries queued and none in flight, an offline link gives false and any other gives true.
bool HeadlessGame::ServiceBusy() {
    const GamesServiceClient* c = session_.client.get();
    if (!c) return false;
    if (c->inFlight() > 0) return true;
    if (c->link() == GamesServiceClient::Link::offline) return false;  // nothing will come
    if (!c->outbox().entries().empty() || c->link() == GamesServiceClient::Link::connecting) return true;
    for (const Outbox::Verdict& v : c->outbox().verdicts())
        if (v.status == "pending") return true;
    return false;
}
std::optional<Vec2> HeadlessGame::SlotPoint(int slot) { return GameQueries::SlotPoint(slot); }
Button* HeadlessGame::FindButton(const std::string& name) { return GameQueries::FindButton(*session_.world, name); }

bool HeadlessGame::WriteDump(const std::string& file) {
    std::string text = GameDump::Text(*session_.world);
    if (file == "-") {
        std::cout << text << std::flush;
        return static_cast<bool>(std::cout);
    }
    // A file that cannot be opened needs no test of its own: the stream stays failed through the
    // write and the close, and the result is false.
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();  // what the system refuses (a full disk, /dev/full) shows when the file closes
    return !out.fail();
}

int HeadlessGame::DumpAtEnd(const std::optional<std::string>& file, int status) {
    if (!file || WriteDump(*file)) return status;
    std::cerr << "zarvik: cannot write the dump to " << (*file == "-" ? std::string("standard output") : *file) << "\n";
    // An earlier failure keeps its status: 0 becomes 2, but a 4 handed in stays 4.
    return status == 0 ? 2 : status;
}

std::string HeadlessGame::Summary(uint64_t frames) const {
    const GameManager* gm = GameManager::instance();
    const ScoreManager* sm = ScoreManager::instance();
    auto j = GameDump::Make(*session_.world);
    return "zarvik headless: seed " + std::to_string(session_.seed) + ", " + std::to_string(frames) +
           " frames, screen " + j["screen"].get<std::string>() + ", level " + std::to_string(gm ? gm->level : 0) +
           ", score " + std::to_string(sm ? sm->score : 0) + ", lives " + std::to_string(State().prisoner.lifes) +
           ", stamina " + std::to_string(State().prisoner.stamina) + ", turn cycles " +
           std::to_string(gm ? gm->cyclesStarted : 0);
}

// A file that cannot be read comes back as a parse result with its error set, so the caller has
// one field to test.
ScriptParseResult LoadScript(const std::string& path) {
    std::string error;
    auto bytes = AtomicFile::ReadAll(path, &error, kMaxScriptBytes, AtomicFile::Source::stream);
    if (!bytes) {
        ScriptParseResult r;
        r.error = error;
        return r;
    }
    return HeadlessScript::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

int HeadlessGame::Run(const AppOptions& o) {
    ScriptRunner runner(*session_.driver, *this);
    int status = 0;
    if (o.script) {
        auto parsed = LoadScript(*o.script);
        if (parsed.error) {
            std::cerr << "zarvik: " << *o.script << ": " << *parsed.error << "\n";
            // No frame is played for a script that does not parse, but the dump and summary below
            // still follow.
            status = 2;
        } else {
            status = runner.Run(parsed.commands, o.frames.value_or(UINT64_MAX));
            if (status != 0) std::cerr << "zarvik: " << *o.script << ": " << runner.error() << "\n";
        }
    } else {
        // 600 frames are ten seconds of play at 1/60 s each; a script gets no such default limit.
        runner.Idle(o.frames.value_or(600));
    }
    // The dump is written however the run ended.
    status = DumpAtEnd(o.dump, status);
    // With the dump on standard output the summary is left out, so that what is printed there
    // stays JSON alone.
    if (!o.dump || *o.dump != "-") std::cout << Summary(runner.frames()) << "\n";
    return status;
}

}  // namespace zarvik
