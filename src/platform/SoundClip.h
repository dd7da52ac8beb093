#pragma once
#include <string>

namespace zarvik {

// A clip by name with its length; the front end synthesises the sound of that name.
struct SoundClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    bool music = false;  // muted by the music switch rather than the effects switch
};

}  // namespace zarvik
