#pragma once
#include <filesystem>
#include <string>

namespace zarvik {

// A directory of our own that nobody else's files are in, removed when it goes out of scope:
// where a replay or a bot plays when no --data-dir is given, so neither ever touches the
// player's saved game, history or records. Its files are thrown away, so it is made in memory
// where the system offers a place for that ($XDG_RUNTIME_DIR, else /dev/shm), else in the
// temporary directory; or under a given `root` alone. `path()` is empty when none could be made.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& purpose, const std::filesystem::path& root = {});
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zarvik
