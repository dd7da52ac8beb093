#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace zarvik {

namespace fs = std::filesystem;

namespace {
// A rename lives in the directory: flushing the file is not enough to keep it.
void SyncDirectoryOf(const fs::path& path) {
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
}  // namespace

std::optional<std::string> AtomicFile::Write(const fs::path& path, std::string_view bytes, bool syncToDisk) {
    fs::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + tmp.string() + ": " + std::strerror(errno);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string err = "cannot write " + tmp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return err;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (syncToDisk && ::fsync(fd) != 0) {
        std::string err = "cannot flush " + tmp.string() + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return err;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return err;
    }
    if (syncToDisk) SyncDirectoryOf(path);
    return std::nullopt;
}

std::optional<std::string> AtomicFile::Link(const fs::path& from, const fs::path& to, bool syncToDisk) {
    fs::path tmp = to;
    tmp += ".tmp";
    // A symbolic link is followed: the second name is the file's, not the link's.
    auto linkTmp = [&] { return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW); };
    int linked = linkTmp();
    if (linked != 0 && errno == EEXIST) {  // left by a process killed between the two steps
        ::unlink(tmp.c_str());
        linked = linkTmp();
    }
    if (linked != 0) return "cannot link " + from.string() + " as " + tmp.string() + ": " + std::strerror(errno);
    if (::rename(tmp.c_str(), to.c_str()) != 0) {
        std::string err = "cannot replace " + to.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return err;
    }
    if (syncToDisk) SyncDirectoryOf(to);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> AtomicFile::ReadAll(const fs::path& path, std::string* error, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    char buf[8192];
    while (in) {
        in.read(buf, sizeof buf);
        auto n = static_cast<size_t>(in.gcount());
        if (data.size() + n > maxBytes) {
            if (error) *error = path.string() + " is too large";
            return std::nullopt;
        }
        data.insert(data.end(), buf, buf + n);
    }
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return data;
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& path, const std::string& suffix) {
    std::error_code ec;
    for (int i = 0; i < 1000; ++i) {
        fs::path target = path;
        target += suffix;
        if (i > 0) target += "." + std::to_string(i);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace zarvik
