/*
 * Times single calls on a steady clock and gathers the microseconds per kind of request. Printing
 * a kind sorts its samples in place and shows them in milliseconds.
 */
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace zarvik::server::bench {

// Latencies of one kind of request, in microseconds, and their median and 99th percentile.
struct Latencies {
    std::vector<double> us;
    double Percentile(double p) {
        if (us.empty()) return 0;
        std::sort(us.begin(), us.end());
        // Rounded down and held to the last element: of 200 samples, p = 99 reads index 198 and p
        // = 100 index 199.
        size_t i = std::min(us.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(us.size())));
        return us[i];
    }
    void Print(const std::string& what) {
        size_t n = us.size();
        double p50 = Percentile(50), p99 = Percentile(99);
        std::printf("  %-34s %8zu   p50 %9.3f ms   p99 %9.3f ms\n", what.c_str(), n, p50 / 1000, p99 / 1000);
    }
};

template <typename F>
double TimeUs(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace zarvik::server::bench
