#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zarvik::server {

// The server's secrets and digests (OpenSSL).
namespace crypto {

// `bytes` random bytes from the system's source, as lower-case hex.
std::string RandomHex(size_t bytes);
// A random code of `length` letters and digits a player copies by hand (no 0/O, 1/I/L).
std::string RandomCode(size_t length);
// SHA-256 of `data`, as lower-case hex.
std::string Sha256Hex(std::string_view data);
// HMAC-SHA-256 of `data` under `key`, as raw bytes.
std::string HmacSha256(std::string_view key, std::string_view data);
bool IsHex(std::string_view s);

}  // namespace crypto

}  // namespace zarvik::server
