/*
 * Plays a recording back from the command line and reports how it ended. The file is read, parsed
 * and checked before a directory is chosen, so a bad one fails without leaving anything behind. A
 * replay session then lays down the start state and feeds the recorded touches to the frame
 * driver, and the final state is dumped once the frames have run.
 */
#include "ReplayRun.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "HeadlessGame.h"
#include "ReplaySession.h"
#include "bot/InvariantChecker.h"
#include "core/RulesVersion.h"
#include "platform/AtomicFile.h"
#include "platform/ScratchDirectory.h"
#include "platform/headless/InputReplayer.h"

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
    // A path that is not there yet counts as fresh, since the replay session makes it.
    if (!fs::exists(dir, ec)) return std::nullopt;
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a directory";
    // A directory that cannot be listed is refused like a full one.
    if (!fs::is_empty(dir, ec) || ec)
        return "a replay needs a fresh data directory, and " + dir.string() +
               " is not empty (leave out --data-dir to use a temporary one)";
    return std::nullopt;
}

}  // namespace

int RunReplay(const AppOptions& o) {
    std::string readError;
    auto bytes = AtomicFile::ReadAll(*o.replay, &readError, kMaxReplayBytes, AtomicFile::Source::stream);
    if (!bytes) return Fail(*o.replay + ": " + readError);
    auto parsed = InputReplayer::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed.replay) return Fail(*o.replay + ": " + parsed.error);
    const ReplayStart& start = parsed.replay->start;
    // Played all the same: the warning says why it may part from the recorded game.
    if (!start.rules.empty() && start.rules != kRulesVersion)
        std::cerr << "zarvik: " << *o.replay << " was recorded under rules version " << start.rules
                  << ", and this game plays version " << kRulesVersion << ": it may play differently\n";
    // The session checks this again, but here it comes before any directory is made. The start
    // reference points into the parsed replay, which is moved from below, so it must not be read
    // after that.
    if (auto err = ReplaySession::UnknownDataFile(start)) return Fail(*o.replay + ": " + *err);

    ScratchDirectory scratch("replay");
    fs::path dir;
    if (o.dataDir) {
        dir = *o.dataDir;
        if (auto err = CheckFresh(dir)) return Fail(*err);
    } else {
        if (scratch.path().empty()) return Fail("cannot make a temporary data directory for the replay");
        dir = scratch.path();
    }

    // The inner block ends the session, and with it the directory lock, before the scratch
    // directory declared outside goes.
    int status = 0;
    {
        ReplaySession replay(std::move(*parsed.replay), dir, o.verbose);
        // Busy is tested before ready because it sets an error too, and only here does the status
        // become 1 instead of 2.
        if (replay.busy()) {
            std::cerr << "zarvik: " << replay.error() << "\n";
            return 1;
        }
        if (!replay.ready()) return Fail(replay.error());
        World& world = replay.world();
        FrameDriver& driver = replay.driver();
        InvariantChecker checker(world);
        if (o.checkInvariants) driver.checks.push_back([&checker] { checker.AfterFrame(); });
        driver.Frames(o.frames.value_or(replay.replayer().replay().Length()));
        HeadlessGame game(replay.game());
        status = game.DumpAtEnd("-", status);
        if (o.dump && *o.dump != "-") status = game.DumpAtEnd(o.dump, status);
        for (auto& v : checker.violations()) std::cerr << "zarvik: invariant broken: " << v << "\n";
        // Broken invariants outrank a dump that could not be written: a 2 from above becomes 4.
        if (o.checkInvariants && !checker.violations().empty()) status = 4;
        // The check holds a reference to the checker, which is destroyed before the session and
        // its driver.
        driver.checks.clear();
    }
    return status;
}

}  // namespace zarvik
