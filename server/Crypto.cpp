/*
 * Turns OpenSSL's random generator and digests into strings the rest of the server can store and
 * compare. Both random functions draw their bytes through one helper, which throws when the
 * generator fails, and the hex results share one encoder. Nothing is kept between calls.
 */
#include "server/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace zarvik::server::crypto {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        // High nibble first: the byte 0x3a becomes "3a".
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}

std::vector<unsigned char> Random(size_t n) {
    std::vector<unsigned char> b(n);
    if (RAND_bytes(b.data(), static_cast<int>(n)) != 1) throw std::runtime_error("the system gave no random bytes");
    return b;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    auto b = Random(bytes);
    return Hex(b.data(), b.size());
}

std::string RandomCode(size_t length) {
    static const std::string alphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";  // 31 signs
    std::string out;
    // 8 of the 256 byte values are dropped, so a pass draws twice the length and another follows
    // if the code is still short.
    while (out.size() < length) {
        for (unsigned char c : Random(length * 2)) {
            // 248 = 8 * 31: drawing only below it keeps every sign equally likely.
            if (c < 248 && out.size() < length) out += alphabet[c % alphabet.size()];
        }
    }
    return out;
}

std::string Sha256Hex(std::string_view data) {
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return Hex(md, sizeof md);
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), md, &len))
        throw std::runtime_error("HMAC failed");
    // Built with an explicit length, since a raw digest may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(md), len);
}

// Takes either case, and an empty string too, so the length needs its own check.
bool IsHex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace zarvik::server::crypto
