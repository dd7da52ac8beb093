/*
 * Checks how AudioManager reads and stores the music and effects switches, and which of its
 * sources sound after each call. The fixture shares one preference store between its services and
 * world, so a value put in prefs before Make is what the manager finds when its object is switched
 * on. The switch-file test builds its own store from a real file and compares the manager's
 * answers with those of GameSettings. Playback is judged by playCount and IsPlaying, with Step
 * letting frames pass.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/SoundLibrary.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "ui/AudioManager.h"
#include "ui/GameSettings.h"

using namespace zarvik;

namespace {
struct Audio : ::testing::Test {
    PrefStore prefs;
    Services services{prefs, 1};
    World world{services};
    AudioManager* Make() {
        GameObject& o = world.CreateObject("AudioManager");
        // Off while the parts are added, so that all five sources are in place before the manager
        // becomes active. On an active object it has read its switches by the time AddComponent
        // returns, as the test with a second manager shows.
        o.SetActive(false);
        AudioManager& m = o.AddComponent<AudioManager>();
        auto add = [&](const char* clip) { return ComponentRef<AudioSource>(&o.AddComponent<AudioSource>(SoundLibrary::Get(clip))); };
        m.musicAudio = add("menuMusic");
        m.ambientAudio = add("ambient");
        m.sirenAudio = add("siren");
        m.gun = add("gun");
        m.walk = add("walk");
        o.SetActive(true);
        return &m;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(FrameDriver::kFrameSeconds);
    }
};
}  // namespace

TEST_F(Audio, AFirstStartStoresBothSwitchesOn) {
    AudioManager* m = Make();
    EXPECT_TRUE(m->musicOn);
    EXPECT_TRUE(m->fxOn);
    EXPECT_EQ(prefs.GetInt("MusicOn"), 1);
    EXPECT_EQ(prefs.GetInt("FxOn"), 1);
}

TEST_F(Audio, AStoredValueOtherThanOneReadsAsOff) {
    prefs.SetInt("MusicOn", 0);
    // A 2 tells "equal to 1" apart from "not zero", which a stored 0 cannot do.
    prefs.SetInt("FxOn", 2);
    AudioManager* m = Make();
    EXPECT_FALSE(m->musicOn);
    EXPECT_FALSE(m->fxOn);
    m->SetMusicOn(true);
    EXPECT_EQ(prefs.GetInt("MusicOn"), 1);
}

// The two sound switches as a preference file holds them: 1 is on, any other integer off, and
// the value stays as it was stored (the file is neither rewritten nor kept aside for it).
TEST(AudioSwitches, AStoredValueOtherThanOneReadsAsOffAndStaysAsItIs) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zarvik-audio-switches-" + std::to_string(::getpid()));
    struct Case {
        int32_t music, fx;
    };
    // Only the pair 0 and 1 gives the two switches different answers, so it is the one that would
    // show the keys being swapped.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{7, 0}, Case{-1, 2}, Case{2147483647, -2147483647}}) {
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.fx));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string text = "FxOn=" + std::to_string(c.fx) + "\nMusicOn=" + std::to_string(c.music) + "\n";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // PrefStore opens the file.
        std::ofstream(dir / "prefs.txt") << text;
        PrefStore prefs(dir / "prefs.txt", false);
        EXPECT_TRUE(prefs.warnings.empty()) << prefs.warnings.front();
        Services services(prefs, 1);
        World world(services);
        AudioManager& m = world.CreateObject("AudioManager").AddComponent<AudioManager>();
        EXPECT_EQ(m.musicOn, c.music == 1);
        EXPECT_EQ(m.fxOn, c.fx == 1);
        const GameSettings settings(prefs);
        EXPECT_EQ(settings.On(GameSettings::Switch::Music), c.music == 1);
        EXPECT_EQ(settings.On(GameSettings::Switch::Sound), c.fx == 1);
        std::ifstream in(dir / "prefs.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.txt.bad"));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Audio, WalkingKeepsOneFootstepSoundAndAShotRestarts) {
    AudioManager* m = Make();
    // The calls come one a frame while the clip is still sounding, so WalkAudio has to leave a
    // playing source alone, whereas each GunAudio below counts as a new play.
    for (int i = 0; i < 20; ++i) {
        m->WalkAudio();
        Step();
    }
    EXPECT_EQ(m->walk->playCount, 1);  // the clip is 0.45 s: still the same footsteps
    m->GunAudio();
    m->GunAudio();
    EXPECT_EQ(m->gun->playCount, 2);
    m->StopWalkAudio();
    EXPECT_FALSE(m->walk->IsPlaying());
}

TEST_F(Audio, MusicAndAmbienceTakeTurnsAndTheSirenSoundsWhenPlayStarts) {
    AudioManager* m = Make();
    m->StopMusic();
    EXPECT_FALSE(m->musicAudio->IsPlaying());
    EXPECT_TRUE(m->ambientAudio->IsPlaying());
    EXPECT_TRUE(m->sirenAudio->IsPlaying());
    m->PlayMusic();
    EXPECT_TRUE(m->musicAudio->IsPlaying());
    EXPECT_FALSE(m->ambientAudio->IsPlaying());
    EXPECT_TRUE(m->sirenAudio->IsPlaying());  // the music does not cut the siren
}

TEST_F(Audio, ASecondAudioPartDestroysItselfButStillReadsTheSwitches) {
    AudioManager* first = Make();
    // Set after Make, because the first manager's start stores 1 under both keys when they are
    // missing.
    prefs.SetInt("FxOn", 0);
    GameObject& o2 = world.CreateObject("AudioManager2");
    AudioManager& second = o2.AddComponent<AudioManager>();
    EXPECT_FALSE(second.fxOn);
    Step();
    EXPECT_EQ(AudioManager::instance(), first);
}
