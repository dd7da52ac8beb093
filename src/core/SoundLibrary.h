#pragma once
#include <string_view>
#include <vector>

#include "platform/SoundClip.h"

namespace zarvik {

// Every clip the game plays, with its length; the front end synthesises each by its name.
class SoundLibrary {
public:
    static const std::vector<SoundClip>& All();
    static SoundClip Get(std::string_view name);  // an unknown name gives a silent clip of 0 s
};

}  // namespace zarvik
