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
// unlocked.
class DirectoryLock {
public:
    static constexpr const char* kFileName = "zarvik.lock";
    enum class State { held, taken, refused, unavailable };

    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    State state() const { return state_; }
    // Why the lock is refused or unavailable.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
    std::string error_;
};

}  // namespace zarvik
