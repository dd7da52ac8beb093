#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik::server {

// A submitted recording travels as base64 of the gzipped replay text. Both steps are bounded:
// a run brings at most kMaxCompressed bytes in all, and inflates to at most kMaxInflated.
class RecordingCodec {
public:
    static constexpr size_t kMaxCompressed = 1u << 20;
    // Four hours of frames with a touch on each, and two saved files as hex, fit several times over.
    static constexpr size_t kMaxInflated = 64u << 20;

    // Strict base64 (the standard alphabet, padded, no spaces); nothing on a fault.
    static std::optional<std::string> Base64Decode(std::string_view text);
    static std::string Base64Encode(std::string_view bytes);
    // One gzip member, inflated up to `limit` bytes; `error` says why not.
    static std::optional<std::string> Gunzip(std::string_view gz, size_t limit, std::string& error);
    static std::string Gzip(std::string_view text);
};

}  // namespace zarvik::server
