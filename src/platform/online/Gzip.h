#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

// A recording travels to the games service gzipped (zlib's deflate in a gzip wrapper): a
// replay's text shrinks to a small part of itself.
class Gzip {
public:
    static std::string Compress(std::string_view bytes);
    // The bytes one gzip member holds; none when it is not one (or is followed by anything), or
    // when it would inflate past `maxBytes` (a small download must not fill the memory), and
    // `error` says why.
    static std::optional<std::string> Decompress(std::string_view gz, size_t maxBytes, std::string* error = nullptr);
};

}  // namespace zarvik
