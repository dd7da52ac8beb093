#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarvik {

namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

// A rename lives in the directory: flushing the file is not enough to keep it.
void SyncDirectoryOf(const fs::path& path) {
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// A fresh temporary file: whatever held the name (a killed writer's file, a pipe, a link) goes first.
int CreateTemporary(const fs::path& tmp) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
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
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

fs::path AtomicFile::WithSuffix(const fs::path& path, const std::string& suffix, int n) {
    fs::path target = path;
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
    if (fileName.size() <= head.size() + tail.size() || !fileName.starts_with(head) || !fileName.ends_with(tail))
        return false;
    for (size_t i = head.size(); i < fileName.size() - tail.size(); ++i)
        if (fileName[i] < '0' || fileName[i] > '9') return false;
    return true;
}

std::optional<std::string> AtomicFile::Write(const fs::path& path, std::string_view bytes, bool syncToDisk) {
    const fs::path tmp = TemporaryFor(path);
    int fd = CreateTemporary(tmp);
    if (fd < 0) return "cannot create " + tmp.string() + ": " + Reason();
    auto fail = [&](const char* what) {
        std::string err = std::string(what) + " " + tmp.string() + ": " + Reason();
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return err;
    };
    if (!WriteEvery(fd, bytes)) return fail("cannot write");
    if (syncToDisk && ::fsync(fd) != 0) return fail("cannot flush");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot write");
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = "cannot replace " + path.string() + ": " + Reason();
        ::unlink(tmp.c_str());
        return err;
    }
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
    const bool renamed = ::rename(tmp.c_str(), to.c_str()) == 0;
    std::string err = renamed ? std::string() : "cannot replace " + to.string() + ": " + Reason();
    // Where `to` is already a name of the same file (the save that failed after its backup
    // was made), the rename does nothing and leaves the temporary name behind.
    ::unlink(tmp.c_str());
    if (!renamed) return err;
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
    for (int i = 0; i < 1000; ++i) {
        fs::path target = WithSuffix(path, suffix, i);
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
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), 0) == 0) return target;
        if (errno == EEXIST) continue;
        return MoveAside(path, suffix);  // no second names here
    }
    return std::nullopt;
}

}  // namespace zarvik
