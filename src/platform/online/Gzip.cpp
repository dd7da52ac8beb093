/*
 * Turns bytes into one gzip member and back, wholly in memory, through zlib calls that share no
 * state between them. Compress ends its stream in a single deflate call and throws when zlib
 * fails. Decompress inflates chunk by chunk and reports failure through an empty result and
 * `error`, with the zlib state released on each way out.
 */
#include "platform/online/Gzip.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace zarvik {

namespace {
constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header and trailer
}

std::string Gzip::Compress(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start deflating");
    // deflateBound gives the most the output can take, so the one Z_FINISH call below has room to
    // end the stream; the resize then trims the string to what was written.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw std::runtime_error("zlib could not deflate a recording");
    return out;
}

std::optional<std::string> Gzip::Decompress(std::string_view gz, size_t maxBytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) return fail("cannot start inflating");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    std::string out;
    std::array<char, 64 * 1024> chunk;
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) {
            inflateEnd(&z);
            return fail(r == Z_BUF_ERROR ? "the gzip data is cut short" : "the gzip data is damaged");
        }
        const size_t got = chunk.size() - z.avail_out;
        // Checked before the append, so `out` never grows past maxBytes; at most one chunk of 64
        // KiB is inflated beyond it.
        if (out.size() + got > maxBytes) {
            inflateEnd(&z);
            return fail("a recording inflates to more than " + std::to_string(maxBytes >> 20) + " MiB");
        }
        out.append(chunk.data(), got);
    }
    const bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing) return fail("there is more after the gzip data");
    return out;
}

}  // namespace zarvik
