#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace zarvik {

// The keys the game plays with, by the names --help, the scripts and the front ends give them.
inline const std::vector<std::string>& KeyNames() {
    static const std::vector<std::string> names = {"up", "down", "left",  "right", "w",   "a",
                                                   "s",  "d",    "enter", "space", "1",   "2",
                                                   "3",  "4",    "5",     "esc",   "tab", "shift-tab"};
    return names;
}

inline bool IsKeyName(const std::string& name) {
    const auto& n = KeyNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

}  // namespace zarvik
