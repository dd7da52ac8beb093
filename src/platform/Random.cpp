/*
 * Steps a 64-bit state and scrambles it into 32 bits per call. Range and Value build on NextU32
 * and count their draws, which NextU32 alone does not. Seed restarts the sequence and the count
 * but leaves injected values waiting.
 */
#include "platform/Random.h"

#include <cstdio>
#include <cstdlib>

namespace zarvik {

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bull ^ seed;
    NextU32();
    draws_ = 0;
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32: with rot 0 it becomes 0, as a shift by 32 would be
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
    ++draws_;
    if (nextInjected_ < injected_.size()) {
        int v = injected_[nextInjected_++];
        if (nextInjected_ == injected_.size()) ClearInjected();
        if (v < a || v > b) {
            std::fprintf(stderr, "injected draw %d outside %d..%d\n", v, a, b);
            std::abort();
        }
        return v;
    }
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    if (span > 0xFFFFFFFFull) return a + static_cast<int>(NextU32());
    auto s = static_cast<uint32_t>(span);
    // Rejection keeps every value equally likely.
    uint32_t limit = static_cast<uint32_t>(-s) % s;
    // For 1..6, s is 6 and limit is 2^32 mod 6 = 4: raw values 0 to 3 are redrawn, leaving a
    // multiple of 6.
    uint32_t r;
    do r = NextU32();
    while (r < limit);
    return static_cast<int>(static_cast<int64_t>(a) + r % s);
}

float Random::Value() {
    ++draws_;
    return static_cast<float>(NextU32() >> 8) / 16777216.0f;
}

}  // namespace zarvik
