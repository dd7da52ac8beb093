/*
 * Picks the data directory, creates it and clears leftover temporary files from it. File system
 * errors are taken as error codes, so they end in a message or a lower count.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>

#include "platform/AtomicFile.h"

namespace zarvik {

namespace fs = std::filesystem;

fs::path DataDirectory::Resolve(const std::optional<fs::path>& override) {
    if (override) return *override;
    // A variable set to nothing counts as unset: with XDG_DATA_HOME empty and HOME at /home/u, the
    // result is /home/u/.local/share/zarvik.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "zarvik";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "zarvik";
    return fs::path(".zarvik");
}

std::optional<std::string> DataDirectory::Ensure(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the data directory " + dir.string() + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a directory";
    return std::nullopt;
}

size_t DataDirectory::SweepTemporaries(const fs::path& dir, const std::vector<std::string>& names) {
    size_t removed = 0;
    std::error_code ec;
    // A directory that cannot be opened, or an error midway, ends the loop with the count so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string& of : names) {
            if (!AtomicFile::IsTemporaryName(name, of)) continue;
            std::error_code removeError;
            if (fs::remove(it->path(), removeError)) ++removed;
            break;
        }
    }
    return removed;
}

}  // namespace zarvik
