#pragma once
#include <cstdint>
#include <string>

namespace zarvik {

// Where sound sources send their sound. The game's logic never asks the backend anything: a
// source knows by itself whether it is playing (for its clip's length), so a silent run and a
// run with sound take the same course.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(uint64_t sourceId, const std::string& clip, bool loop, bool isMusic) = 0;
    virtual void Stop(uint64_t sourceId) = 0;
};

}  // namespace zarvik
