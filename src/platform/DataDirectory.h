#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// The app's persistent data directory: `--data-dir` when given, else $XDG_DATA_HOME/zarvik,
// else ~/.local/share/zarvik. Created on first use.
class DataDirectory {
public:
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override);
    // Creates it; returns an error message on failure.
    static std::optional<std::string> Ensure(const std::filesystem::path& dir);
    // Removes the temporary files a killed process left while writing one of `names` (only with
    // the directory's lock held: no other game writes through them then); returns how many went.
    static size_t SweepTemporaries(const std::filesystem::path& dir, const std::vector<std::string>& names);
};

}  // namespace zarvik
