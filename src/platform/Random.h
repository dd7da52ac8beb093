#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zarvik {

// The seeded random source (PCG32, so a seed gives the same sequence on every machine).
// Range(a, b) is uniform over a..b with both ends included. A test that needs a particular
// draw injects it: injected values are handed out first, in order, by Range.
class Random {
public:
    explicit Random(uint64_t seed = 1);
    void Seed(uint64_t seed);
    int Range(int a, int b);
    float Value();  // uniform in [0, 1)
    uint32_t NextU32();

    void Inject(std::initializer_list<int> values) { injected_.insert(injected_.end(), values); }
    void ClearInjected() {
        injected_.clear();
        nextInjected_ = 0;
    }
    size_t injectedLeft() const { return injected_.size() - nextInjected_; }
    uint64_t draws() const { return draws_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    uint64_t draws_ = 0;
    // Handed out from nextInjected_ on; emptied once all are out (the threat preview injects one
    // value at a time, many times a forecast).
    std::vector<int> injected_;
    size_t nextInjected_ = 0;
};

}  // namespace zarvik
