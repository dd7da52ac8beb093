#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarvik {

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
#ifdef __EMSCRIPTEN__
    (void)dir;
    state_ = State::held;  // one page, one game: nothing to share the files with
#else
    const std::filesystem::path file = dir / kFileName;
    // Never waits: not to open (a pipe put in its place), not for the lock.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd_ < 0) {
        error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = file.string() + " is not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int locked = 0;
    while ((locked = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        state_ = State::held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::taken;
    } else {
        error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
#endif
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zarvik
