#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zarvik::server {

// A name shown on the boards: UTF-8, trimmed of spaces at both ends, 1 to 16 characters, each
// one printable (no control, no invisible formatting mark that could reorder or hide a neighbour's name).
class PlayerName {
public:
    static constexpr size_t kMaxCharacters = 16;
    // The cleaned name, or nothing with `reason` for the player.
    static std::optional<std::string> Clean(std::string_view raw, std::string& reason);
};

}  // namespace zarvik::server
