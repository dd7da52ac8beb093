#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

// Whole-file writes that never leave a half-written file under the real name: the bytes go to a
// temporary file beside it, are flushed to disk, and the temporary file is renamed over the old
// one. A process killed at any moment leaves either the old file or the new one.
class AtomicFile {
public:
    // Returns an error message, or nothing on success.
    static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view bytes,
                                            bool syncToDisk = true);
    // Gives the file at `from` the name `to` as well, replacing whatever `to` was in one step, so
    // that `to` holds exactly `from`'s bytes without their being copied. Fails (leaving `to` as
    // it was) where the file system has no second names for a file; the bytes can be written then.
    static std::optional<std::string> Link(const std::filesystem::path& from, const std::filesystem::path& to,
                                           bool syncToDisk = true);
    static std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path, std::string* error = nullptr,
                                                       size_t maxBytes = 64u << 20);
    // Moves a damaged file aside as `<name><suffix>` (or `<name><suffix>.N` when taken); returns the new path.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const std::string& suffix);
};

}  // namespace zarvik
