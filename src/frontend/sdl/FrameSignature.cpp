/*
 * Folds every value into one running hash, larger types through the smaller ones, so the order of
 * the Add calls counts as much as the values.
 */
#include "frontend/sdl/FrameSignature.h"

namespace zarvik {

void FrameSignature::Add(uint64_t v) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) h_ = (h_ ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
}

void FrameSignature::Add(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 and 0 draw alike
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<uint64_t>(bits));
}

void FrameSignature::Add(const std::string& s) {
    // The length goes first so that "ab", "c" feeds other bytes than "a", "bc".
    Add(static_cast<uint64_t>(s.size()));
    for (char c : s) h_ = (h_ ^ static_cast<uint8_t>(c)) * 1099511628211ull;
}

void FrameSignature::Add(Color c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
}

void FrameSignature::Add(UiRect r) {
    Add(r.x);
    Add(r.y);
    Add(r.w);
    Add(r.h);
}

}  // namespace zarvik
