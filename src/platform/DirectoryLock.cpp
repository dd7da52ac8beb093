#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zarvik {

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
#ifdef __EMSCRIPTEN__
    // In a browser every tab of the site shares its storage: the page asked the browser for the
    // site's lock (the Web Locks API) before the game started, and another tab holds it or not.
    (void)dir;
    const int taken = EM_ASM_INT({ return Module.zarvikStorage && Module.zarvikStorage.lockTaken ? 1 : 0; });
    state_ = taken ? State::taken : State::held;
#else
    const std::filesystem::path file = dir / kFileName;
    auto refuse = [&](const std::string& why) {
        state_ = State::refused;
        error_ = "cannot lock " + file.string() + ": " + why;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    };
    // Never waits: not to open (a pipe put in its place), not for the lock. A link is not
    // followed: the lock is this directory's own file.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    const int made = fd_ < 0 ? errno : 0;
    if (fd_ < 0 && made != ELOOP) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd_ < 0) {
        const int opened = made == ELOOP ? ELOOP : errno;
        if (opened == ELOOP) {
            refuse("it is a symbolic link, not the directory's own file");
            return;
        }
        // No lock file, and none can be made: the directory takes no file from anyone.
        if (opened == ENOENT && (made == EACCES || made == EROFS || made == EPERM)) {
            error_ = "cannot make " + file.string() + ": " + std::strerror(made);
            return;
        }
        // Another user's lock file, or a directory this user cannot look into: told as any file
        // out of reach is.
        if (opened == EACCES || opened == EPERM) {
            state_ = State::outOfReach;
            error_ = "cannot read " + file.string() + ": " + std::strerror(opened);
            return;
        }
        refuse(std::strerror(opened));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        refuse("it is not a regular file");
        return;
    }
    int locked = 0;
    while ((locked = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        state_ = State::held;
        return;
    }
    if (errno != EWOULDBLOCK) {
        refuse(std::strerror(errno));
        return;
    }
    state_ = State::taken;
    ::close(fd_);
    fd_ = -1;
#endif
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zarvik
