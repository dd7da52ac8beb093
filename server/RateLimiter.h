#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zarvik::server {

// Token buckets, one a key (a token, an address): each request takes one token; a bucket holds
// at most `burst` and refills at `rate` a second. A request that finds its bucket empty is told
// how many seconds to wait (429 with Retry-After).
class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}
    // 0 when the request may go; otherwise the whole seconds until a token is back.
    int64_t Take(const std::string& key, double nowSeconds);
    // The key of a peer's address: an IPv4 address as it is (also one mapped into IPv6), an IPv6
    // address by its first 64 bits, the network one subscriber is given whole, so hopping
    // between his own addresses brings no fresh bucket.
    static std::string AddressKey(const std::string& address);

private:
    struct Bucket {
        double tokens;
        double at;
    };
    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace zarvik::server
