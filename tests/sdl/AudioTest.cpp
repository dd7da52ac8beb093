#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "core/SoundLibrary.h"
#include "platform/AudioSource.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "frontend/sdl/SdlAudio.h"

namespace zarvik {
namespace {

// The mixer on SDL's dummy device: real channels and volumes, no sound card.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : services(prefs, 1), world(services) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio.log = [this](const std::string& l) { logged.push_back(l); };
        opened = audio.Open();
        if (opened) services.audio = &audio;
    }
    // The mixer's device is held still: no clip plays on, or ends, by itself, so what a test
    // counts never hangs on how fast a busy machine makes the clips.
    void SetUp() override {
        if (!opened) return;
        SDL_AudioDeviceID device = 0;
        for (SDL_AudioDeviceID id = 1; id < 64 && !device; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device = id;
        ASSERT_NE(device, 0u) << "the mixer's device was not found";
        SDL_PauseAudioDevice(device, 1);
    }
    ~AudioTest() override {
        services.audio = nullptr;
        audio.Close();
    }
    AudioSource& Source(const char* clip) {
        return world.CreateObject(clip).AddComponent<AudioSource>(SoundLibrary::Get(clip));
    }
    int Playing() { return Mix_Playing(-1); }

    PrefStore prefs;
    Services services;
    World world;
    SdlAudio audio;
    std::vector<std::string> logged;
    bool opened = false;
};

TEST_F(AudioTest, SourcesPlayRestartAndStopOnTheMixer) {
    ASSERT_TRUE(opened) << (logged.empty() ? "" : logged.front());
    AudioSource& gun = Source("gun");
    AudioSource& walk = Source("walk");
    gun.Play();
    gun.Play();  // playing again restarts: still one voice
    EXPECT_EQ(Playing(), 1);
    walk.Play();
    EXPECT_EQ(Playing(), 2);
    gun.Stop();
    EXPECT_EQ(Playing(), 1);
    world.Destroy(walk.gameObject().handle());
    world.Step(FrameDriver::kFrameSeconds);
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(AudioTest, SwitchesMuteMusicAndEffectsApart) {
    ASSERT_TRUE(opened);
    AudioSource& music = Source("menuMusic");
    AudioSource& bomb = Source("bomb");
    music.Play();
    bomb.Play();
    auto volumeOf = [](int playingCount) {
        std::vector<int> v;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
        EXPECT_EQ(static_cast<int>(v.size()), playingCount);
        return v;
    };
    auto v = volumeOf(2);
    EXPECT_GT(v[0], 0);
    EXPECT_GT(v[1], 0);
    audio.SetSwitches(false, true);
    v = volumeOf(2);
    EXPECT_EQ(v[0], 0);  // music, the first channel taken
    EXPECT_GT(v[1], 0);
    audio.SetSwitches(true, false);
    v = volumeOf(2);
    EXPECT_GT(v[0], 0);
    EXPECT_EQ(v[1], 0);
    // A sound started while its switch is off stays silent.
    Source("gun").Play();
    v = volumeOf(3);
    EXPECT_EQ(v[2], 0);
}

TEST_F(AudioTest, ClipsAreMadeAheadOneAtATimeAndAPlayedOneIsNotMadeAgain) {
    ASSERT_TRUE(opened);
    Source("gun").Play();  // made on its first play
    EXPECT_EQ(Playing(), 1);
    size_t made = 0;
    while (audio.MakeNext()) ++made;
    EXPECT_EQ(made, SoundLibrary::All().size() - 1);
    EXPECT_FALSE(audio.MakeNext());
    Source("menuMusic").Play();
    Source("door").Play();
    EXPECT_EQ(Playing(), 3);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(AudioTest, UnknownClipIsReportedOnceAndSilent) {
    ASSERT_TRUE(opened);
    AudioSource& odd = world.CreateObject("odd").AddComponent<AudioSource>(SoundClip{"whistle", 1.0f, false, false});
    odd.Play();
    odd.Play();
    EXPECT_EQ(Playing(), 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("whistle"), std::string::npos);
}

}  // namespace
}  // namespace zarvik
