#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zarvik {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it has to be called before another system call can overwrite it.
std::string Reason() { return std::strerror(errno); }

// A rename lives in the directory: flushing the file is not enough to keep it.
void SyncDirectoryOf(const fs::path& path) {
    // A bare file name has no parent path; it lives in the working directory.
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// A fresh temporary file: whatever held the name (a killed writer's file, a pipe, a link) goes first.
int CreateTemporary(const fs::path& tmp, mode_t mode = 0644) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
        ::unlink(tmp.c_str());
    }
    return -1;
}

// Writes every byte; false (errno set) when the file takes no more.
bool WriteEvery(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // The signal came before any byte was taken, so the same call can simply be repeated.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes: if 4 of 10 went in, the next round sends the
        // remaining 6.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

AtomicFile::Stamp StampFrom(const struct stat& st) {
    AtomicFile::Stamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return s;
}

// How a swap of two names went.
enum class Swap { swapped, noTarget, unsupported, failed };

// Gives `from` the name `to` and `to` the name `from`, in one step.
Swap SwapNames(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return Swap::swapped;
    if (errno == ENOENT) return Swap::noTarget;  // `from` was just made: it is `to` that is missing
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return Swap::unsupported;
    return Swap::failed;
#else
    (void)from;
    (void)to;
    return Swap::unsupported;
#endif
}

// The file at `tmp` (this process's own name) takes the name `to`: swapped where the file system
// can, the file `to` named before then unlinked, or else renamed over it.
std::optional<std::string> PutInPlace(const fs::path& tmp, const fs::path& to, Swap swap) {
    switch (swap) {
        case Swap::swapped:
            if (::unlink(tmp.c_str()) != 0 && errno == EISDIR) {
                // `to` was a directory, which a rename never replaces: it goes back.
                SwapNames(tmp, to);
                ::unlink(tmp.c_str());
                return "cannot replace " + to.string() + ": " + std::strerror(EISDIR);
            }
            return std::nullopt;
        case Swap::noTarget:
        case Swap::unsupported:
            if (::rename(tmp.c_str(), to.c_str()) == 0) return std::nullopt;
            break;
        case Swap::failed:
            break;
    }
    std::string err = "cannot replace " + to.string() + ": " + Reason();
    ::unlink(tmp.c_str());
    return err;
}

std::string SizeText(size_t bytes) {
    // 67108864 bytes read as "64 MiB", while a size that is not a whole number of MiB, such as
    // 1500000, stays in bytes.
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

fs::path AtomicFile::WithSuffix(const fs::path& path, const std::string& suffix, int n) {
    fs::path target = path;
    // += joins plain text, without the separator that /= would add: "prefs.txt" with ".old" and n
    // = 2 becomes "prefs.txt.old.2".
    target += suffix;
    if (n > 0) target += "." + std::to_string(n);
    return target;
}

fs::path AtomicFile::TemporaryFor(const fs::path& path) {
    fs::path tmp = path;
    tmp += "." + std::to_string(::getpid()) + ".tmp";
    return tmp;
}

bool AtomicFile::IsTemporaryName(const std::string& fileName, const std::string& of) {
    if (fileName == of + ".tmp") return true;  // the one name every process once shared
    const std::string head = of + ".", tail = ".tmp";
    // The length test demands at least one character between head and tail: for "a", the name
    // "a..tmp" has 6 characters, exactly head plus tail, and is refused, while "a.7.tmp" goes on
    // to the digit check.
    if (fileName.size() <= head.size() + tail.size() || !fileName.starts_with(head) || !fileName.ends_with(tail))
        return false;
    for (size_t i = head.size(); i < fileName.size() - tail.size(); ++i)
        if (fileName[i] < '0' || fileName[i] > '9') return false;
    return true;
}

std::optional<AtomicFile::Stamp> AtomicFile::StampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
}

#ifdef __EMSCRIPTEN__
namespace {
// In a browser the data directory lives in memory and reaches the lasting storage a whole sync at
// a time, between frames (frontend/web/WebStorage): nothing ever sees a file half written, so it
// is written over in place, without the temporary file and the renames each of which costs a walk
// of the paths in Emscripten's file system.
std::optional<std::string> WriteInPlace(const fs::path& path, std::string_view bytes, AtomicFile::Stamp* written,
                                        unsigned mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return "cannot write " + path.string() + ": " + Reason();
    struct stat st {};
    const bool ok = WriteEvery(fd, bytes) && (!written || ::fstat(fd, &st) == 0);
    std::string err = ok ? std::string() : "cannot write " + path.string() + ": " + Reason();
    if (::close(fd) != 0 && ok) err = "cannot write " + path.string() + ": " + Reason();
    if (!err.empty()) return err;
    if (written) *written = StampFrom(st);
    return std::nullopt;
}
}  // namespace
#endif

std::optional<std::string> AtomicFile::Write(const fs::path& path, std::string_view bytes, bool syncToDisk,
                                             Stamp* written, KeepPrevious* keep, unsigned mode) {
#ifdef __EMSCRIPTEN__
    (void)syncToDisk;  // the storage's sync is the browser's
    if (keep) keep->error = WriteInPlace(keep->as, keep->bytes, nullptr);
    return WriteInPlace(path, bytes, written, mode);
#endif
    const fs::path tmp = TemporaryFor(path);
    int fd = CreateTemporary(tmp, static_cast<mode_t>(mode));
    if (fd < 0) return "cannot create " + tmp.string() + ": " + Reason();
    auto fail = [&](const char* what) {
        std::string err = std::string(what) + " " + tmp.string() + ": " + Reason();
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return err;
    };
    if (!WriteEvery(fd, bytes)) return fail("cannot write");
    if (syncToDisk && ::fsync(fd) != 0) return fail("cannot flush");
    struct stat st {};
    if (written && ::fstat(fd, &st) != 0) return fail("cannot look at");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot write");
    const Swap swap = SwapNames(tmp, path);
    if (keep && swap == Swap::swapped) {
        // The replaced file has the temporary name now: it takes the name it is kept under.
        keep->error = PutInPlace(tmp, keep->as, SwapNames(tmp, keep->as));
    } else {
        if (keep && swap == Swap::unsupported) {
            // The file about to be replaced gets its second name first, or a copy of its bytes.
            if (AtomicFile::Link(path, keep->as, syncToDisk))
                keep->error = AtomicFile::Write(keep->as, keep->bytes, syncToDisk);
        }
        if (auto err = PutInPlace(tmp, path, swap)) return err;
    }
    if (written) *written = StampFrom(st);
    if (syncToDisk) SyncDirectoryOf(path);
    return std::nullopt;
}

std::optional<std::string> AtomicFile::Link(const fs::path& from, const fs::path& to, bool syncToDisk) {
    const fs::path tmp = TemporaryFor(to);
    // A symbolic link is followed: the second name is the file's, not the link's.
    auto linkTmp = [&] { return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW); };
    int linked = linkTmp();
    if (linked != 0 && errno == EEXIST) {  // left by a process killed between the two steps
        ::unlink(tmp.c_str());
        linked = linkTmp();
    }
    if (linked != 0) return "cannot link " + from.string() + " as " + tmp.string() + ": " + Reason();
    const Swap swap = SwapNames(tmp, to);
    if (auto err = PutInPlace(tmp, to, swap)) return err;
    // A rename onto a name of the same file (the backup of a save that failed after it was made)
    // does nothing and leaves the temporary name behind; where no swap told, only unlinking does.
    if (swap == Swap::unsupported) ::unlink(tmp.c_str());
    if (syncToDisk) SyncDirectoryOf(to);
    return std::nullopt;
}

std::optional<std::string> AtomicFile::Append(const fs::path& path, std::string_view bytes, bool syncToDisk) {
    // Never through a link: the bytes would land in whatever file it points at.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == ELOOP) return path.string() + " is a symbolic link";
    if (fd < 0) return "cannot open " + path.string() + ": " + Reason();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return path.string() + " is not a regular file";
    }
    const bool written = WriteEvery(fd, bytes) && (!syncToDisk || ::fsync(fd) == 0);
    if (!written) {
        std::string err = "cannot write " + path.string() + ": " + Reason();
        // Whatever part of the bytes went in comes out again.
        if (::ftruncate(fd, st.st_size) != 0) err += " (and cannot take the part written back)";
        ::close(fd);
        return err;
    }
    if (::close(fd) != 0) return "cannot write " + path.string() + ": " + Reason();
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> AtomicFile::ReadAll(const fs::path& path, std::string* error, size_t maxBytes,
                                                        Source source, ReadFailure* failure) {
    auto fail = [&](ReadFailure kind, const std::string& why) {
        if (error) *error = why;
        if (failure) *failure = kind;
        return std::nullopt;
    };
    if (failure) *failure = ReadFailure::none;
    const int flags = O_RDONLY | O_CLOEXEC | (source == Source::dataFile ? O_NONBLOCK : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return fail(missing ? ReadFailure::missing : ReadFailure::outOfReach,
                    "cannot read " + path.string() + ": " + Reason());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (source == Source::dataFile && !S_ISREG(st.st_mode)) || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(ReadFailure::notOurs, path.string() + " is not a regular file");
    }
    std::vector<uint8_t> data;
    if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) <= maxBytes)
        data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = "cannot read " + path.string() + ": " + Reason();
            ::close(fd);
            return fail(ReadFailure::outOfReach, why);
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(ReadFailure::notOurs, path.string() + " is too large (more than " + SizeText(maxBytes) + ")");
        }
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return data;
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& path, const std::string& suffix) {
    std::error_code ec;
    // Tries the plain suffix, then .1 to .999; when all are taken the file stays where it is.
    for (int i = 0; i < 1000; ++i) {
        fs::path target = WithSuffix(path, suffix, i);
        // symlink_status does not follow links, so a link pointing nowhere still counts as a taken
        // name.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(path, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

std::optional<fs::path> AtomicFile::KeepAside(const fs::path& path, const std::string& suffix) {
    for (int i = 0; i < 1000; ++i) {
        fs::path target = WithSuffix(path, suffix, i);
        // linkat refuses a taken name by itself, so finding a free name and claiming it are one
        // step.
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), 0) == 0) return target;
        if (errno == EEXIST) continue;
        return MoveAside(path, suffix);  // no second names here
    }
    return std::nullopt;
}

}  // namespace zarvik
