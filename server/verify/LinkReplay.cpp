#include "server/verify/LinkReplay.h"

#include "app/ReplaySession.h"
#include "flow/GameManager.h"
#include "platform/AtomicFile.h"
#include "platform/ScratchDirectory.h"
#include "savefile/NrbfReader.h"

namespace zarvik::server {

namespace fs = std::filesystem;

namespace {
// The scene the escape ends in; the run history is written before it loads.
constexpr const char* kEndingScene = "LastScene";
}  // namespace

LinkReplay::Result LinkReplay::Play(ReplayRecord record, const fs::path& scratchRoot) {
    Result r;
    ScratchDirectory scratch("verify", scratchRoot);
    if (scratch.path().empty()) {
        r.error = "cannot make a scratch data directory" + (scratchRoot.empty() ? "" : " in " + scratchRoot.string());
        return r;
    }
    const fs::path dir = scratch.path();
    bool ended = false;
    {
        ReplaySession replay(std::move(record), dir);
        if (!replay.ready()) {
            r.error = replay.error();
            return r;
        }
        World& world = replay.world();
        FrameDriver& driver = replay.driver();
        const uint64_t length = replay.replayer().replay().Length();
        while (r.frames < length && !ended) {
            driver.Frame();
            ++r.frames;
            // What the game controller counted, as of this frame: at the escape it goes with the
            // scene, so its last count stands.
            if (const GameManager* gm = GameManager::instance()) {
                r.turnCycles = gm->cyclesStarted;
                r.runsStarted = gm->runsStarted;
                r.runsContinued = gm->runsContinued;
            }
            const RunHistory* history = RunHistory::instance();
            ended = world.sceneName() == kEndingScene || (history && !history->entries().empty());
        }
    }
    if (ended) {
        RunHistory::Contents c = RunHistory::Load(dir / RunHistory::kFileName);
        if (c.error || c.entries.size() != 1 || c.damaged > 0)
            r.endProblem = "the run history holds " + std::to_string(c.entries.size()) + " runs and " +
                           std::to_string(c.damaged) + " damaged lines" + (c.error ? " (" + *c.error + ")" : "");
        else
            r.end = c.entries.front();
    }
    for (const std::string& name : ReplaySession::DataFiles()) {
        std::error_code ec;
        if (!fs::is_regular_file(dir / name, ec)) continue;
        auto bytes = AtomicFile::ReadAll(dir / name, nullptr, NrbfReader::kMaxStreamBytes);
        if (!bytes) {
            r.error = "cannot read back " + name;
            return r;
        }
        r.left.push_back({name, std::move(*bytes)});
    }
    return r;
}

}  // namespace zarvik::server
