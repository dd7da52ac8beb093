#include "frontend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/SoundLibrary.h"
#include "frontend/sdl/SoundSynth.h"

namespace zarvik {

namespace {
constexpr int kRate = SoundSynth::kDefaultRate;
constexpr int kChannels = 32;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 6 / 10;  // the tunes sit under the effects
constexpr int kFxVolume = MIX_MAX_VOLUME;
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Report(std::string("no audio device (") + SDL_GetError() + "): playing without sound");
        return false;
    }
    // Exactly this format: the chunks are made in it.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Report(std::string("no audio device (") + Mix_GetError() + "): playing without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    voices_.assign(kChannels, Voice{});
    // The sounds are made later, not here: the first picture need not wait for them.
    unmade_.clear();
    for (const SoundClip& clip : SoundLibrary::All()) unmade_.push_back(clip.name);
    return true;
}

bool SdlAudio::MakeNext() {
    while (open_ && !unmade_.empty()) {
        std::string name = std::move(unmade_.front());
        unmade_.pop_front();
        if (chunks_.count(name)) continue;  // played already, so made
        Chunk(name);
        return true;
    }
    return false;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk*& chunk = chunks_[name];  // made once: a clip that cannot be made is not tried again
    const auto& all = SoundLibrary::All();
    auto clip = std::find_if(all.begin(), all.end(), [&](const SoundClip& c) { return c.name == name; });
    if (clip == all.end()) {
        Report("no sound for the clip '" + name + "'");
        return chunk;
    }
    std::vector<float> mono = SoundSynth(kRate).Render(*clip);
    if (mono.empty()) {
        Report("no sound is made for the clip '" + name + "'");
        return chunk;
    }
    std::vector<int16_t> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        stereo[2 * i] = stereo[2 * i + 1] = v;
    }
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo.data()),
                              static_cast<Uint32>(stereo.size() * sizeof(int16_t)));
    if (!chunk) {
        Report("the clip '" + name + "' could not be loaded: " + Mix_GetError());
        return chunk;
    }
    pcm_.push_back(std::move(stereo));  // the vector's buffer moves with it, the chunk stays valid
    return chunk;
}

void SdlAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    unmade_.clear();
    pcm_.clear();
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudio::Play(uint64_t sourceId, const std::string& clip, bool loop, bool isMusic) {
    if (!open_) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;  // reported when it could not be made
    Stop(sourceId);  // a source plays one clip at a time; playing again restarts it
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(voices_.size())) return;  // every channel busy: this sound is dropped
    voices_[static_cast<size_t>(ch)] = {sourceId, isMusic};
    ApplyVolume(ch);
}

void SdlAudio::Stop(uint64_t sourceId) {
    if (!open_) return;
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].source == sourceId) {
            if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
            voices_[ch] = Voice{};
        }
}

void SdlAudio::SetSwitches(bool musicOn, bool fxOn) {
    if (musicOn == musicOn_ && fxOn == fxOn_) return;
    musicOn_ = musicOn;
    fxOn_ = fxOn;
    for (size_t ch = 0; ch < voices_.size(); ++ch) ApplyVolume(static_cast<int>(ch));
}

void SdlAudio::ApplyVolume(int channel) {
    // A muted sound keeps playing silently, so the music is where it should be when switched back on.
    const Voice& v = voices_[static_cast<size_t>(channel)];
    int volume = v.music ? (musicOn_ ? kMusicVolume : 0) : (fxOn_ ? kFxVolume : 0);
    Mix_Volume(channel, volume);
}

void SdlAudio::Report(const std::string& line) {
    if (log) log(line);
}

}  // namespace zarvik

