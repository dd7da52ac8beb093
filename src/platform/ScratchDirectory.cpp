/*
 * Makes a uniquely named directory in the first place that accepts one, and deletes it with its
 * contents on destruction.
 */
#include "platform/ScratchDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zarvik {

namespace fs = std::filesystem;

namespace {

// Where a scratch directory may go, the memory-backed places first.
std::vector<fs::path> Places() {
    std::vector<fs::path> out;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) out.emplace_back(run);
    out.emplace_back("/dev/shm");
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (!ec) out.push_back(tmp);
    return out;
}

}  // namespace

ScratchDirectory::ScratchDirectory(const std::string& purpose, const fs::path& root) {
    for (const fs::path& place : root.empty() ? Places() : std::vector<fs::path>{root}) {
        std::error_code ec;
        // Making an entry needs both write and search permission; a place lacking either is passed
        // over, as is one where mkdtemp fails.
        if (!fs::is_directory(place, ec) || ::access(place.c_str(), W_OK | X_OK) != 0) continue;
        std::string pattern = (place / ("zarvik-" + purpose + "-XXXXXX")).string();
        // mkdtemp writes the chosen name over the X's, so it needs a buffer of our own.
        if (char* made = mkdtemp(pattern.data())) {
            path_ = made;
            return;
        }
    }
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace zarvik
