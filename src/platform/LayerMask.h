#pragma once
#include <cstdint>
#include <initializer_list>

namespace zarvik {

// A set of collision layers (0..31) given to a query as its filter.
struct LayerMask {
    uint32_t bits = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}
    constexpr LayerMask(std::initializer_list<int> layers) {
        for (int l : layers) bits |= (1u << l);
    }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
    constexpr bool Empty() const { return bits == 0; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace zarvik
