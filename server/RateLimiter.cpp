/*
 * Limits requests by key with buckets that refill lazily: no timer runs, and Take works out what
 * has come back since the bucket's last use. One mutex covers the sweep, the lookup and the
 * update, so the times passed in must come from one clock.
 */
#include "server/RateLimiter.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

namespace zarvik::server {

namespace {
// Full buckets are forgotten once there are this many: a flood of addresses costs bounded memory.
constexpr size_t kMaxBuckets = 100000;
}  // namespace

std::string RateLimiter::AddressKey(const std::string& address) {
    unsigned char bytes[16];
    // IPv4 text fails this parse and is returned as it came, like text that is no address.
    if (::inet_pton(AF_INET6, address.c_str(), bytes) != 1) return address;
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char text[INET6_ADDRSTRLEN];
    if (std::memcmp(bytes, mapped, sizeof mapped) == 0)
        return ::inet_ntop(AF_INET, bytes + 12, text, sizeof text) ? text : address;
    std::memset(bytes + 8, 0, 8);
    return ::inet_ntop(AF_INET6, bytes, text, sizeof text) ? std::string(text) + "/64" : address;
}

int64_t RateLimiter::Take(const std::string& key, double now) {
    if (rate_ <= 0) return 0;  // no limit set
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kMaxBuckets) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            // A bucket that would be full by now equals a new one, so erasing it changes no
            // answer.
            if (it->second.tokens + (now - it->second.at) * rate_ >= burst_)
                it = buckets_.erase(it);
            else
                ++it;
        }
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + (now - b.at) * rate_);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // With rate 0.5 and 0.25 tokens left, 0.75 / 0.5 is 1.5, rounded up to 2 seconds.
    return static_cast<int64_t>(std::ceil((1 - b.tokens) / rate_));
}

}  // namespace zarvik::server
