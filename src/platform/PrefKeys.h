#pragma once
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zarvik {

// One preference key as its owner declares it: its name in `prefs.txt`, what it reads as while
// absent, and the values it can take (a value outside them is dropped as damage when the file
// is read). A key that takes any integer keeps the full bounds.
struct PrefKey {
    std::string_view name;
    int32_t fallback = 0;
    int32_t min = INT32_MIN;
    int32_t max = INT32_MAX;
    bool bounded() const { return min != INT32_MIN || max != INT32_MAX; }
};

// The preference keys known to the store, each registered by the part of the game that owns
// it, in its own source, before the game starts:
//     const PrefKeys::Owner kPrefKeys{{"Intro", 0, 0, 1}};
// The store knows no key otherwise; a key nobody registered takes any integer and reads as 0.
class PrefKeys {
public:
    struct Owner {
        Owner(std::initializer_list<PrefKey> keys);
    };
    static const PrefKey* Find(std::string_view name);
    static std::vector<PrefKey> All();  // by name
};

}  // namespace zarvik
