#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace zarvik {

// The app's persistent data directory: `--data-dir` when given, else $XDG_DATA_HOME/zarvik,
// else ~/.local/share/zarvik. Created on first use.
class DataDirectory {
public:
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override);
    // Creates it; returns an error message on failure.
    static std::optional<std::string> Ensure(const std::filesystem::path& dir);
};

}  // namespace zarvik
