/*
 * Finds the asset directory and the interface font by trying candidates in order and returning the
 * first that exists. Each place tried can be recorded in `looked`, which Join turns into text for
 * a message. File system errors count as "not here" instead of throwing.
 */
#include "frontend/sdl/AssetPaths.h"

#include <cstdlib>
#include <system_error>

namespace zarvik {

namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path makes FindFrom leave out the installed location.
    if (ec) return {};
    return exe.parent_path();
}

bool IsAssetDir(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p / "sprites", ec);
}

}  // namespace

std::optional<std::filesystem::path> AssetPaths::Find(std::vector<std::filesystem::path>* looked) {
    return FindFrom(ExecutableDir(), looked);
}

std::optional<std::filesystem::path> AssetPaths::FindFrom(const std::filesystem::path& binaryDir,
                                                          std::vector<std::filesystem::path>* looked) {
    std::vector<std::filesystem::path> candidates;
    // An override without sprites/ is passed over, and the search goes on.
    if (const char* env = std::getenv("ZARVIK_ASSETS"); env && *env) candidates.emplace_back(env);
    // A binary in /opt/game/bin gives /opt/game/share/zarvik.
    if (!binaryDir.empty()) candidates.push_back(binaryDir.parent_path() / "share" / "zarvik");
#ifdef ZARVIK_SOURCE_ASSETS
    candidates.emplace_back(ZARVIK_SOURCE_ASSETS);
#endif
    for (auto& c : candidates) {
        if (looked) looked->push_back(c);
        if (IsAssetDir(c)) return c.lexically_normal();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetPaths::FindFont(std::vector<std::filesystem::path>* looked) {
    std::vector<std::filesystem::path> candidates;
    // Find is called without `looked`, so the list names font files only.
    if (auto assets = Find()) candidates.push_back(*assets / "fonts" / "DejaVuSans-Bold.ttf");
    // Directories come before file names: the regular face in an earlier directory wins over the
    // bold one in a later directory.
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
                            "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"})
        for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) candidates.push_back(std::filesystem::path(dir) / file);
    for (auto& c : candidates) {
        if (looked) looked->push_back(c);
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return std::nullopt;
}

std::string AssetPaths::Join(const std::vector<std::filesystem::path>& paths) {
    std::string s;
    for (auto& p : paths) {
        if (!s.empty()) s += ", ";
        s += p.string();
    }
    return s;
}

}  // namespace zarvik
