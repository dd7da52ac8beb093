/*
 * Turns a parsed recording into a loaded game that plays itself. The constructor writes the
 * recorded data files first, then builds the game session, which sets the recorded preferences
 * just before its main scene loads, and last fixes the clock and makes the replayer the driver's
 * source. A failed step leaves an error and stops there, so callers must see ready() before they
 * use the game.
 */
#include "ReplaySession.h"

#include <algorithm>
#include <ctime>

#include "platform/AtomicFile.h"
#include "save/SaveManager.h"

namespace zarvik {

namespace fs = std::filesystem;

// The session's run recorder is given this same list, so what it records and what a replay accepts
// stay in step.
const std::vector<std::string>& ReplaySession::DataFiles() {
    static const std::vector<std::string> names{SaveManager::kFileName,
                                                std::string(SaveManager::kFileName) + SaveManager::kBackupSuffix};
    return names;
}

// Names must match whole, so one with a folder in front is refused and never joined to the
// directory.
std::optional<std::string> ReplaySession::UnknownDataFile(const ReplayStart& start) {
    for (const auto& f : start.files)
        if (std::find(DataFiles().begin(), DataFiles().end(), f.name) == DataFiles().end())
            return "the replay carries an unknown data file '" + f.name + "'";
    return std::nullopt;
}

ReplaySession::ReplaySession(ReplayRecord replay, const fs::path& dir, bool verbose) : replayer_(std::move(replay)) {
    const ReplayStart& start = replayer_.replay().start;
    if (auto err = UnknownDataFile(start)) {
        error_ = *err;
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error_ = "cannot make the data directory " + dir.string() + ": " + ec.message();
        return;
    }
    for (const auto& f : start.files) {
        std::string_view content(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        if (auto err = AtomicFile::Write(dir / f.name, content)) {
            error_ = *err;
            return;
        }
    }
    // Played data needs no flush to disk: it is thrown away or only looked at afterwards.
    session_ = std::make_unique<GameSession>(
        dir.string(), start.seed, verbose, false,
        [&start](PrefStore& prefs, const fs::path&) {
            for (const auto& [key, value] : start.prefs) prefs.SetInt(key, value);
        },
        start.saving);
    // The game itself could play on unsaved after such an error, but a replay stops, as its start
    // state may not be what was recorded.
    if (!session_->error.empty()) {
        error_ = session_->error;
        return;
    }
    if (start.clock) {
        const auto at = static_cast<std::time_t>(*start.clock);
        session_->services->clock = [at] { return at; };
    }
    session_->driver->source = [this](Input& input) { replayer_.Frame(input); };
}

ReplaySession::~ReplaySession() {
    // The source captures this object. The session is null after an early failure, and its driver
    // is null after a busy start.
    if (session_ && session_->driver) session_->driver->source = nullptr;
}

}  // namespace zarvik
