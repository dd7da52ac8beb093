#include "ReplayRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "HeadlessGame.h"
#include "bot/InvariantChecker.h"
#include "platform/AtomicFile.h"
#include "platform/ScratchDirectory.h"
#include "platform/headless/InputReplayer.h"
#include "save/SaveManager.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxReplayBytes = 256u << 20;

int Fail(const std::string& what) {
    std::cerr << "zarvik: " << what << "\n";
    return 2;
}

// A replay starts from its own state only: a directory with someone's preferences or saved game
// in it would both change the game and be overwritten by it.
std::optional<std::string> CheckFresh(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return std::nullopt;
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a directory";
    if (!fs::is_empty(dir, ec) || ec)
        return "a replay needs a fresh data directory, and " + dir.string() +
               " is not empty (leave out --data-dir to use a temporary one)";
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& ReplayDataFiles() {
    static const std::vector<std::string> names{SaveManager::kFileName,
                                                std::string(SaveManager::kFileName) + SaveManager::kBackupSuffix};
    return names;
}

int RunReplay(const AppOptions& o) {
    std::string readError;
    auto bytes = AtomicFile::ReadAll(*o.replay, &readError, kMaxReplayBytes, AtomicFile::Source::stream);
    if (!bytes) return Fail(*o.replay + ": " + readError);
    auto parsed = InputReplayer::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed.replay) return Fail(*o.replay + ": " + parsed.error);
    const ReplayStart start = parsed.replay->start;
    for (const auto& f : start.files)
        if (std::find(ReplayDataFiles().begin(), ReplayDataFiles().end(), f.name) == ReplayDataFiles().end())
            return Fail(*o.replay + ": the replay carries an unknown data file '" + f.name + "'");

    ScratchDirectory scratch("replay");
    fs::path dir;
    if (o.dataDir) {
        dir = *o.dataDir;
        if (auto err = CheckFresh(dir)) return Fail(*err);
    } else {
        if (scratch.path().empty()) return Fail("cannot make a temporary data directory for the replay");
        dir = scratch.path();
    }
    {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return Fail("cannot make the data directory " + dir.string() + ": " + ec.message());
    }
    return PlayReplay(std::move(*parsed.replay), dir, o, [&o](HeadlessGame& game, int status) {
        status = game.DumpAtEnd("-", status);
        if (o.dump && *o.dump != "-") status = game.DumpAtEnd(o.dump, status);
        return status;
    });
}

int PlayReplay(ReplayRecord replay, const fs::path& dir, const AppOptions& o,
               const std::function<int(HeadlessGame& game, int status)>& atEnd) {
    const ReplayStart start = replay.start;
    for (const auto& f : start.files) {
        std::string_view content(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        if (auto err = AtomicFile::Write(dir / f.name, content)) return Fail(*err);
    }

    int status = 0;
    {
        GameSession session(
            dir.string(), start.seed, o.verbose, false,
            [&](PrefStore& prefs, const fs::path&) {
                for (const auto& [key, value] : start.prefs) prefs.SetInt(key, value);
            },
            start.saving);
        if (session.busy) {
            std::cerr << "zarvik: " << session.error << "\n";
            return 1;
        }
        if (!session.error.empty()) return Fail(session.error);
        if (start.clock) {
            const auto at = static_cast<std::time_t>(*start.clock);
            session.services->clock = [at] { return at; };
        }
        World& world = *session.world;
        FrameDriver& driver = *session.driver;
        InputReplayer replayer(std::move(replay));
        driver.source = [&replayer](Input& input) { replayer.Frame(input); };
        InvariantChecker checker(world);
        if (o.checkInvariants) driver.checks.push_back([&checker] { checker.AfterFrame(); });
        driver.Frames(o.frames.value_or(replayer.replay().Length()));
        HeadlessGame game(session);
        status = atEnd(game, status);
        for (auto& v : checker.violations()) std::cerr << "zarvik: invariant broken: " << v << "\n";
        if (o.checkInvariants && !checker.violations().empty()) status = 4;
    }
    return status;
}

}  // namespace zarvik
