/*
 * Replays one recording in a scratch directory and gathers what came of it: the game controller's
 * counts, the finished run's history entry and the data files left behind. Play steps the session
 * through the recording and, when that was cut short, a bounded number of frames further, until
 * the files match those the next recording carries. Entry and files are read back from the
 * directory once the session is gone, so they must be taken before the scratch directory goes as
 * well.
 */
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

namespace {
// The data files (the saved game and its backup) in `dir`; none when one does not read back.
std::optional<std::vector<ReplayStart::DataFile>> DataFilesIn(const fs::path& dir, std::string& error) {
    // A file that is not there is skipped, so an empty list means nothing was saved; only a file
    // that exists and cannot be read is an error.
    std::vector<ReplayStart::DataFile> files;
    for (const std::string& name : ReplaySession::DataFiles()) {
        std::error_code ec;
        if (!fs::is_regular_file(dir / name, ec)) continue;
        auto bytes = AtomicFile::ReadAll(dir / name, nullptr, NrbfReader::kMaxStreamBytes);
        if (!bytes) {
            error = "cannot read back " + name;
            return std::nullopt;
        }
        files.push_back({name, std::move(*bytes)});
    }
    return files;
}
}  // namespace

std::optional<std::string> LinkReplay::FilesDiffer(const std::vector<ReplayStart::DataFile>& left,
                                                   const std::vector<ReplayStart::DataFile>& carried) {
    // Looks files up by name, so the order of the two lists does not matter.
    auto find = [](const std::vector<ReplayStart::DataFile>& files, const std::string& name) {
        for (const auto& f : files)
            if (f.name == name) return &f;
        return static_cast<const ReplayStart::DataFile*>(nullptr);
    };
    for (const auto& f : left) {
        const ReplayStart::DataFile* c = find(carried, f.name);
        if (!c) return f.name + " was left and is not carried on";
        if (c->bytes != f.bytes)
            return f.name + " carried on (" + std::to_string(c->bytes.size()) + " bytes) is not the one left (" +
                   std::to_string(f.bytes.size()) + " bytes)";
    }
    // Contents were compared above; what remains is a carried name that has no counterpart on the
    // left.
    for (const auto& c : carried)
        if (!find(left, c.name)) return c.name + " is carried on and was not left";
    return std::nullopt;
}

LinkReplay::Result LinkReplay::Play(ReplayRecord record, const fs::path& scratchRoot,
                                    const std::vector<ReplayStart::DataFile>* next, uint64_t afterwards) {
    Result r;
    ScratchDirectory scratch("verify", scratchRoot);
    if (scratch.path().empty()) {
        r.error = "cannot make a scratch data directory" + (scratchRoot.empty() ? "" : " in " + scratchRoot.string());
        return r;
    }
    const fs::path dir = scratch.path();
    // Taken now because the record is moved into the session below.
    const bool cutShort = !record.end;
    bool ended = false;
    {
        ReplaySession replay(std::move(record), dir);
        if (!replay.ready()) {
            r.error = replay.error();
            return r;
        }
        World& world = replay.world();
        FrameDriver& driver = replay.driver();
        auto step = [&] {
            driver.Frame();
            // What the game controller counted, as of this frame: at the escape it goes with the
            // scene, so its last count stands.
            if (const GameManager* gm = GameManager::instance()) {
                r.turnCycles = gm->cyclesStarted;
                r.runsStarted = gm->runsStarted;
                r.runsContinued = gm->runsContinued;
            }
            const RunHistory* history = RunHistory::instance();
            // Either sign is enough: the ending scene, or a first entry in the run history.
            ended = world.sceneName() == kEndingScene || (history && !history->entries().empty());
        };
        const uint64_t length = replay.replayer().replay().Length();
        // The step that ends the run is counted too: an end seen on the 40th step leaves 40 steps
        // counted, however long the recording is.
        for (; r.frames < length && !ended; ++r.frames) step();
        // Runs only for a recording without an end. The files are compared before each step, so
        // none is taken when they match already. Without `next` there is nothing to match, and the
        // steps go on to the limit or the run's end.
        for (; cutShort && !ended && r.afterwards < afterwards; ++r.afterwards) {
            if (next) {
                // A file that does not read at this point counts as no match yet; its message is
                // kept out of the result's error.
                std::string unread;
                auto left = DataFilesIn(dir, unread);
                if (left && !FilesDiffer(*left, *next)) break;
            }
            step();
        }
    }
    if (ended) {
        RunHistory::Contents c = RunHistory::Load(dir / RunHistory::kFileName);
        // The directory was made for this one replay, so a run that ended must have left exactly
        // one undamaged entry. Anything else goes into `endProblem`, and `end` is not set.
        if (c.error || c.entries.size() != 1 || c.damaged > 0)
            r.endProblem = "the run history holds " + std::to_string(c.entries.size()) + " runs and " +
                           std::to_string(c.damaged) + " damaged lines" + (c.error ? " (" + *c.error + ")" : "");
        else
            r.end = c.entries.front();
    }
    // Done whether or not the run ended. A file that fails to read sets the result's error here,
    // while the counts gathered so far are still returned.
    if (auto left = DataFilesIn(dir, r.error)) r.left = std::move(*left);
    return r;
}

}  // namespace zarvik::server
