#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

// Base64 (the standard alphabet, with padding, strict: no spaces, nothing after the padding, no
// bits set below the last byte): how a recording's gzipped bytes travel in the games service's
// JSON, to the server and back.
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // None when `text` is not base64 (a character outside the alphabet, a wrong length or padding).
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace zarvik
