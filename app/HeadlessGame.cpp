#include "HeadlessGame.h"

#include <fstream>
#include <iostream>

#include "core/GameState.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "platform/DataDirectory.h"
#include "platform/headless/HeadlessScript.h"
#include "player/PlayerController.h"
#include "scenes/GameDump.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"

namespace zarvik {

GameSession::GameSession(const std::string& dataDir, uint64_t s, bool verbose, bool syncToDisk, const Prepare& prepare,
                         bool saving)
    : seed(s) {
    std::filesystem::path dir = DataDirectory::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
    if (auto err = DataDirectory::Ensure(dir)) error = *err;
    const bool usable = error.empty() && saving;
    prefs = usable ? std::make_unique<PrefStore>(dir / "prefs.txt", syncToDisk) : std::make_unique<PrefStore>();
    games = std::make_unique<LocalGamesService>(usable ? dir : std::filesystem::path());
    services = std::make_unique<Services>(*prefs, seed);
    services->log.echo = verbose;
    services->games = games.get();
    services->seedUsed = seed;
    services->syncToDisk = syncToDisk;
    games->syncToDisk = syncToDisk;
    if (usable) services->dataDir = dir;
    for (auto& w : prefs->warnings) services->log.Log(w);
    for (auto& w : games->warnings) services->log.Log(w);
    if (prepare) prepare(*prefs, usable ? dir : std::filesystem::path());
    world = std::make_unique<World>(*services);
    RegisterScenes(*world);
    world->LoadSceneNow("MainScene");
    driver = std::make_unique<FrameDriver>(*world);
}

GameSession::~GameSession() {
    driver.reset();
    world.reset();
}

bool HeadlessGame::PlayerMayAim() { return GameQueries::PlayerMayAim(); }
std::optional<Vec2> HeadlessGame::SlotPoint(int slot) { return GameQueries::SlotPoint(slot); }
Button* HeadlessGame::FindButton(const std::string& name) { return GameQueries::FindButton(*session_.world, name); }

void HeadlessGame::WriteDump(const std::string& file) {
    std::string text = GameDump::Text(*session_.world);
    if (file == "-") {
        std::cout << text << std::flush;
        return;
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) std::cerr << "zarvik: cannot write the dump to " << file << "\n";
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

ScriptParseResult LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return HeadlessScript::Parse(text);
}

int HeadlessGame::Run(const AppOptions& o) {
    ScriptRunner runner(*session_.driver, *this);
    int status = 0;
    if (o.script) {
        auto parsed = LoadScript(*o.script);
        if (parsed.error) {
            std::cerr << "zarvik: " << *o.script << ": " << *parsed.error << "\n";
            status = 2;
        } else {
            status = runner.Run(parsed.commands, o.frames.value_or(UINT64_MAX));
            if (status != 0) std::cerr << "zarvik: " << *o.script << ": " << runner.error() << "\n";
        }
    } else {
        runner.Idle(o.frames.value_or(600));
    }
    // The dump is written however the run ended.
    if (o.dump) WriteDump(*o.dump);
    if (!o.dump || *o.dump != "-") std::cout << Summary(runner.frames()) << "\n";
    return status;
}

}  // namespace zarvik
