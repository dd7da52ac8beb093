#include "platform/online/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace zarvik {

namespace {
constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header and trailer
}

std::string Gzip::Compress(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start deflating");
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

std::optional<std::string> Gzip::Decompress(std::string_view gz, size_t maxBytes) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) return std::nullopt;
    std::string out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) break;
        const size_t got = sizeof buf - z.avail_out;
        if (out.size() + got > maxBytes) {
            r = Z_BUF_ERROR;
            break;
        }
        out.append(buf, got);
        if (r == Z_OK && got == 0 && z.avail_in == 0) break;  // cut short
    }
    inflateEnd(&z);
    if (r != Z_STREAM_END || z.avail_in != 0) return std::nullopt;
    return out;
}

}  // namespace zarvik
