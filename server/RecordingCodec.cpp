#include "server/RecordingCodec.h"

#include "platform/online/Base64.h"
#include "platform/online/Gzip.h"

namespace zarvik::server {

// The game's own codec, which its client sends the recordings with.
std::optional<std::string> RecordingCodec::Base64Decode(std::string_view text) {
    return Base64::Decode(text);
}

std::string RecordingCodec::Base64Encode(std::string_view bytes) {
    return Base64::Encode(bytes);
}

std::optional<std::string> RecordingCodec::Gunzip(std::string_view gz, size_t limit, std::string& error) {
    return zarvik::Gzip::Decompress(gz, limit, &error);
}

std::string RecordingCodec::Gzip(std::string_view text) {
    return zarvik::Gzip::Compress(text);
}

}  // namespace zarvik::server
