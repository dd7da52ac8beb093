#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/headless/InputReplayer.h"

namespace zarvik {

// A recording's game, ready to play back: its start state laid down in a fresh data directory
// (its preferences, its data files, its clock) and the game loaded on it, with the recorded
// touches as the frame driver's source. `zarvik --replay` and the games service's verifier both
// play recordings through it.
class ReplaySession {
public:
    // The data files a recording takes along: the saved game and its backup.
    static const std::vector<std::string>& DataFiles();
    // Why a recording's start cannot be laid down anywhere: a data file that is none of those.
    static std::optional<std::string> UnknownDataFile(const ReplayStart& start);

    // `dir` must hold nothing yet; it is made if it is missing. When the game cannot be loaded
    // there, `error()` says why (and `busy()` when another game holds the directory).
    ReplaySession(ReplayRecord replay, const std::filesystem::path& dir, bool verbose = false);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool busy() const { return session_ && session_->busy; }

    GameSession& game() { return *session_; }
    World& world() { return *session_->world; }
    FrameDriver& driver() { return *session_->driver; }
    const InputReplayer& replayer() const { return replayer_; }

private:
    InputReplayer replayer_;
    std::unique_ptr<GameSession> session_;
    std::string error_;
};

}  // namespace zarvik
