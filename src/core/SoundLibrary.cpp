/*
 * Keeps the fixed table of clips in one place and looks them up by name, so the full list and a
 * single lookup cannot disagree.
 */
#include "core/SoundLibrary.h"

namespace zarvik {

const std::vector<SoundClip>& SoundLibrary::All() {
    // Built once, on the first call, so the returned reference stays valid until the program ends.
    static const std::vector<SoundClip> clips = {
        {"menuMusic", 16.0f, true, true},  {"ambient", 8.0f, true, true},    {"siren", 2.5f, false, false},
        {"gun", 0.35f, false, false},      {"shotgun", 0.55f, false, false}, {"rifle", 0.6f, false, false},
        {"bat", 0.3f, false, false},       {"knife", 0.3f, false, false},    {"bomb", 1.1f, false, false},
        {"door", 0.8f, false, false},      {"walk", 0.45f, false, false},    {"release", 0.25f, false, false},
        {"benefit", 0.6f, false, false},   {"damage", 0.5f, false, false},   {"card", 0.35f, false, false},
        {"endingMusic", 12.0f, true, true},
    };
    return clips;
}

SoundClip SoundLibrary::Get(std::string_view name) {
    for (auto& c : All())
        if (c.name == name) return c;
    // The asked name is kept in the result. Both outcomes return a copy, so changing it leaves the
    // table untouched.
    return SoundClip{std::string(name), 0.0f, false, false};
}

}  // namespace zarvik
