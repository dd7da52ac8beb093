/*
 * Collects the preference keys declared by Owner objects into one sorted registry, which Find and
 * All then read.
 */
#include "platform/PrefKeys.h"

#include <functional>
#include <map>

namespace zarvik {

namespace {
// Made at the first registration, whichever source's static objects come first.
std::map<std::string_view, PrefKey, std::less<>>& Registry() {
    static std::map<std::string_view, PrefKey, std::less<>> keys;
    return keys;
}
}  // namespace

PrefKeys::Owner::Owner(std::initializer_list<PrefKey> keys) {
    // A name registered twice keeps the later declaration. The map's keys are views, so the
    // characters behind each name must outlive the registry.
    for (const PrefKey& k : keys) Registry()[k.name] = k;
}

const PrefKey* PrefKeys::Find(std::string_view name) {
    const auto& keys = Registry();
    auto it = keys.find(name);
    return it == keys.end() ? nullptr : &it->second;
}

std::vector<PrefKey> PrefKeys::All() {
    std::vector<PrefKey> all;
    for (const auto& [name, k] : Registry()) all.push_back(k);
    return all;
}

}  // namespace zarvik
