#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"

struct Mix_Chunk;

namespace zarvik {

// The game's sound through SDL_mixer: each clip synthesised into a chunk when it first plays
// (or earlier, when the front end has a moment to spare), one mixer channel per playing source,
// and the music and effects switches as channel volumes. Without an audio device it reports
// once and stays silent.
class SdlAudio : public AudioBackend {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device; false (and silent from then on) when there is none.
    bool Open();
    // Makes the next clip not yet made; false when every one is. For a moment when nothing
    // moves on the screen, so a later first play does not wait for its sound.
    bool MakeNext();
    void Close();
    bool isOpen() const { return open_; }

    void Play(uint64_t sourceId, const std::string& clip, bool loop, bool isMusic) override;
    void Stop(uint64_t sourceId) override;

    // Read every frame from the audio manager's switches.
    void SetSwitches(bool musicOn, bool fxOn);

    std::function<void(const std::string&)> log;

private:
    struct Voice {
        uint64_t source = 0;
        bool music = false;
    };
    Mix_Chunk* Chunk(const std::string& clip);  // made on first use; nullptr when it cannot be
    void ApplyVolume(int channel);
    void Report(const std::string& line);

    bool open_ = false;
    bool musicOn_ = true;
    bool fxOn_ = true;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::vector<int16_t>> pcm_;  // the chunks' samples, owned here
    std::vector<Voice> voices_;              // by channel
    std::deque<std::string> unmade_;         // the library's clips, in its order
};

}  // namespace zarvik
