#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// Where the game's pictures and font are. An installed game keeps its assets in
// ../share/zarvik next to its binary; a build tree uses the source tree's assets/.
// ZARVIK_ASSETS overrides both.
class AssetPaths {
public:
    // The first directory that holds sprites/, or nothing; `looked` lists the places tried.
    static std::optional<std::filesystem::path> Find(std::vector<std::filesystem::path>* looked = nullptr);
    // The same from a given binary's directory.
    static std::optional<std::filesystem::path> FindFrom(const std::filesystem::path& binaryDir,
                                                         std::vector<std::filesystem::path>* looked = nullptr);
    // The interface font (DejaVu Sans Bold, else DejaVu Sans), or nothing.
    static std::optional<std::filesystem::path> FindFont(std::vector<std::filesystem::path>* looked = nullptr);
    // "a, b, c" for error messages.
    static std::string Join(const std::vector<std::filesystem::path>& paths);
};

}  // namespace zarvik
