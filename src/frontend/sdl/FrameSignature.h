#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/UiRect.h"
#include "platform/Vec.h"

namespace zarvik {

// A running 64-bit fingerprint of what a frame shows (pictures, places, colours, words,
// particles' times): two frames with the same fingerprint show the same picture, so the window
// need not draw the second. Floats count by their bits: any movement at all tells.
class FrameSignature {
public:
    void Add(uint64_t v);
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void Add(bool v) { Add(static_cast<uint64_t>(v ? 1 : 0)); }
    void Add(float v);
    void Add(const std::string& s);
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Color c);
    void Add(UiRect r);

    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace zarvik
