#pragma once
#include <filesystem>
#include <string>

namespace zarvik {

// One game per data directory: an advisory lock on `zarvik.lock` inside it, held from the
// moment it is taken until the object goes (the end of the process). A second game on the same
// directory finds it taken and leaves every file alone. A lock that cannot be taken (the name
// holds a directory, a pipe or a link, or the file system refuses the lock) is refused the same
// way: no one could tell whether another game plays there. Where files have no locks (a
// browser's file system) every lock is granted; where the lock file cannot be made because the
// directory cannot be written (read-only, whose files nobody can change anyway) the game goes on
// unlocked. A lock file that is there but out of reach (another user's: a first run with sudo
// made it, or the whole directory) is no lock either, but the game may still play: it then
// touches no file of the directory, so neither it nor the game that may hold the lock loses anything.
class DirectoryLock {
public:
    static constexpr const char* kFileName = "zarvik.lock";
    enum class State { held, taken, refused, unavailable, outOfReach };

    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    State state() const { return state_; }
    // Why the lock is refused, unavailable or out of reach ("cannot read DIR/zarvik.lock: Permission denied").
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
    std::string error_;
};

}  // namespace zarvik
