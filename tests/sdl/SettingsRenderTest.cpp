// The settings the desktop front end applies: game frames per shown frame, the shake, the
// larger text and the high-contrast pictures.

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Pixels.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "platform/headless/InputRecorder.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/ContrastPalette.h"
#include "frontend/sdl/SdlFrontEnd.h"
#include "frontend/sdl/SdlRenderer.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/TextRenderer.h"

namespace zarvik {
namespace {

// Each game frame's first touch, as the game sees it.
class TouchProbe : public Component {
public:
    // One entry per Update, so an index into phases is the number of a game frame, not of a shown
    // one.
    std::vector<int> phases;  // -1: no touch
    void Update() override {
        const Input& in = world().input;
        phases.push_back(in.touchCount > 0 ? static_cast<int>(in.GetTouch(0).phase) : -1);
    }
};

class SettingsRenderTest : public ::testing::Test {
protected:
    SettingsRenderTest() : services(prefs, 1), world(services) {
        // The constructor body runs after front is built but before a test calls Run or
        // Screenshot, which is when the drivers matter. The 1 replaces a value already in the
        // environment, so a desktop's own setting cannot bring up a real window or sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The path depends on the name alone: two pictures that a test wants to compare need two
    // names, or the second overwrites the first.
    std::filesystem::path Png(const std::string& name) {
        return std::filesystem::temp_directory_path() / ("zarvik_settings_" + name + ".png");
    }
    // A small board: the floor, the prisoner and an enemy.
    void Board() {
        GameObject& floor = world.CreateObject("Floor", {4.5f, 4.5f, 0});
        floor.AddComponent<SpriteRenderer>("floor", "Floor", 0).size = {10, 10};
        world.CreateObject("Prisoner", {2, 2, 0}).AddComponent<SpriteRenderer>("prisoner", "Characters", 0);
        world.CreateObject("Knife", {5, 5, 0}).AddComponent<SpriteRenderer>("enemy_knife", "Characters", 0);
    }
    // The order of these members matters: services is built from prefs, world from services and
    // driver from world. They are destroyed the other way round, so none outlives what it was
    // built from.
    PrefStore prefs;
    Services services;
    World world;
    FrameDriver driver{world};
    SdlFrontEnd front;
};

TEST_F(SettingsRenderTest, TheWindowLoopPlaysOneTwoOrFourGameFramesPerShownFrame) {
    struct Case {
        int stored;
        uint64_t steps;
    };
    // 1, 2 and 4 are played as stored. 3 lies between them but is no speed, so it must fall back
    // to 1 and not round to a neighbour.
    for (Case c : {Case{1, 1}, {2, 2}, {4, 4}, {3, 1}}) {
        SCOPED_TRACE(c.stored);
        // Each case has preferences and a world of its own, so the frame count and the clock start
        // at zero. Only front is carried over, so Run must also work several times on one front
        // end.
        PrefStore p;
        p.SetInt("AnimationSpeed", c.stored);
        Services s(p, 1);
        World w(s);
        FrameDriver d(w);
        SdlOptions o;
        o.maxFrames = 6;
        uint64_t hooked = 0;
        o.onFrame = [&](World&, uint64_t) { ++hooked; };
        ASSERT_EQ(front.Run(d, o), 0) << front.lastError();
        EXPECT_EQ(hooked, 6u) << "one hook per shown frame";
        // With 4 stored, six shown frames are 24 game frames and 24/60 = 0.4 s of game time, while
        // the hook still counts 6.
        EXPECT_EQ(w.time().frameCount, 6 * c.steps);
        EXPECT_NEAR(w.time().time, static_cast<double>(6 * c.steps) / 60.0, 1e-4) << "each game frame is 1/60 s";
    }
}

TEST_F(SettingsRenderTest, AShownFramesTouchReachesItsFirstGameFrameOnlyAndAHeldFingerStaysDown) {
    // Three shown frames at speed 4 make twelve game frames, in groups of four.
    prefs.SetInt("AnimationSpeed", 4);
    TouchProbe& probe = world.CreateObject("Probe").AddComponent<TouchProbe>();
    SdlOptions o;
    o.maxFrames = 3;
    // The hook runs before the game frames of its shown frame, so the touch it sets is the one
    // they see. The frame number counts from 0 and indexes the three phases, so maxFrames must not
    // exceed their number.
    o.onFrame = [](World& w, uint64_t frame) {
        const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
        w.input.touchCount = 1;
        w.input.touches[0] = {phases[frame], {100, 100}};
    };
    ASSERT_EQ(front.Run(driver, o), 0) << front.lastError();
    const int B = static_cast<int>(TouchPhase::Began), M = static_cast<int>(TouchPhase::Moved),
              S = static_cast<int>(TouchPhase::Stationary), E = static_cast<int>(TouchPhase::Ended);
    // Began, Moved and Ended each appear once, on the first game frame of their group. After the
    // first two the finger is still down, so the other three frames see it Stationary; after Ended
    // there is no touch at all. A phase repeated in its group would look like several taps or
    // moves to the game.
    EXPECT_EQ(probe.phases, (std::vector<int>{B, S, S, S, M, S, S, S, E, -1, -1, -1}));
}

// A recording made in the window replays at one game frame per frame, whatever the speed: the
// recorder sees every game frame, the held finger's still frames included.
TEST_F(SettingsRenderTest, AtAnySpeedTheRecorderWritesEveryGameFrameAsTheGameSawIt) {
    prefs.SetInt("AnimationSpeed", 4);
    std::ostringstream replay;
    // The driver holds a plain pointer to the recorder, which writes into replay, so both must
    // live until Run has returned.
    InputRecorder recorder(replay, ReplayStart{});
    driver.recorder = &recorder;
    SdlOptions o;
    o.maxFrames = 3;
    o.onFrame = [](World& w, uint64_t frame) {
        const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
        w.input.touchCount = 1;
        w.input.touches[0] = {phases[frame], {100, 100}};
    };
    ASSERT_EQ(front.Run(driver, o), 0) << front.lastError();
    // All 3 * 4 game frames count, the last three without a touch included.
    EXPECT_EQ(recorder.frames(), 12u);
    std::vector<std::string> lines;
    std::istringstream in(replay.str());
    // Only the touch lines begin with a digit, the game frame's number; the other lines of the
    // recording are dropped. The cast is needed because isdigit is undefined for negative char
    // values.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) lines.push_back(line);
    // The third shown frame starts at game frame 2 * 4 = 8, hence "8 ended". Frames 9 to 11 had no
    // touch and write no line, though the recorder counted them.
    EXPECT_EQ(lines, (std::vector<std::string>{"0 began 100 100", "1 stationary 100 100", "2 stationary 100 100",
                                               "3 stationary 100 100", "4 moved 100 100", "5 stationary 100 100",
                                               "6 stationary 100 100", "7 stationary 100 100", "8 ended 100 100"}));
}

TEST_F(SettingsRenderTest, WithoutTheShakeTheViewStaysWhileTheCameraClipStillPlays) {
    GameObject& cam = world.CreateObject("MainCamera");
    Animator& a = cam.AddComponent<Animator>();
    a.AddState("Idle");
    a.AddState("Tilt", 0.35f, false, "Idle");
    a.AddTriggerTransition("", "Tilt", "Tilt");
    int events = 0;
    // The event sits at time 0 of the clip, so it is due as soon as Tilt starts and must not come
    // again on the next step.
    a.AddEvent("Tilt", 0.0f, "PlayParticles", [&] { ++events; });
    world.Step(FrameDriver::kFrameSeconds);
    a.SetTrigger("Tilt");
    // Two frames after the trigger are about 0.03 s of a clip 0.35 s long, so Tilt is still
    // playing when the shake is measured.
    world.Step(FrameDriver::kFrameSeconds);
    world.Step(FrameDriver::kFrameSeconds);
    ASSERT_EQ(a.currentState(), "Tilt");
    // No step runs between this call and the later ones, so the clip stands at the same moment
    // throughout. Only the preference can change the answer, which is why the last check can ask
    // for exactly the same shake.
    const Vec2 shaking = SdlRenderer::CameraShakeOf(world);
    // The absolute values are added because the view may move along either axis and in either
    // direction.
    EXPECT_GT(std::abs(shaking.x) + std::abs(shaking.y), 0.5f);
    prefs.SetInt("ScreenShake", 0);
    EXPECT_EQ(SdlRenderer::CameraShakeOf(world), (Vec2{0, 0}));
    EXPECT_EQ(a.currentState(), "Tilt");
    EXPECT_EQ(events, 1) << "the clip's event ran";
    prefs.SetInt("ScreenShake", 5);  // damaged: the default, on
    EXPECT_EQ(SdlRenderer::CameraShakeOf(world), shaking);
}

TEST_F(SettingsRenderTest, HighContrastRecoloursEveryPictureAndKeepsEveryShape) {
    SpriteAtlas atlas;
    std::string error;
    auto dir = AssetPaths::Find();
    // The && keeps an empty dir from being dereferenced. If no directory was found, error stays
    // empty.
    ASSERT_TRUE(dir && atlas.Load(*dir, error)) << error;
    EXPECT_TRUE(atlas.problems().empty());
    // These are copies, taken before the switch: pointers into the atlas could show the new look
    // on both sides of the comparison. The order counts too, since normal[0] is used below as the
    // floor and normal[1] as the prisoner.
    std::vector<PixelArt> normal;
    for (const char* name : {"floor", "prisoner", "enemy_knife", "card_back_weapon", "mine", "wall"})
        normal.push_back(*atlas.Art(name));
    // The result tells whether the look changed, so asking for the look already shown gives false.
    EXPECT_FALSE(atlas.UseHighContrast(false)) << "already the normal look";
    ASSERT_TRUE(atlas.UseHighContrast(true));
    size_t recoloured = 0;
    for (const PixelArt& before : normal) {
        SCOPED_TRACE(before.name);
        const PixelArt& after = *atlas.Art(before.name);
        ASSERT_EQ(after.pixels.size(), before.pixels.size());
        bool changed = false;
        for (size_t i = 0; i < before.pixels.size(); ++i) {
            // A pixel holds red, green, blue and alpha from the high byte to the low one. If alpha
            // is the same everywhere, the picture's outline and holes are the same, whatever its
            // colours.
            EXPECT_EQ(after.pixels[i] & 0xffu, before.pixels[i] & 0xffu) << "alpha of pixel " << i;
            // One differing pixel is enough, and later equal ones do not clear the flag.
            changed = changed || after.pixels[i] != before.pixels[i];
        }
        recoloured += changed ? 1 : 0;
    }
    EXPECT_EQ(recoloured, normal.size());
    // The floor darker, the prisoner with a bright edge on his first shown pixel of the top row.
    auto lum = [](uint32_t p) { return ((p >> 24) & 0xff) + ((p >> 16) & 0xff) + ((p >> 8) & 0xff); };
    // lum adds the three colour bytes, from 0 to 765, and leaves alpha out.
    EXPECT_LT(lum(atlas.Art("floor")->At(8, 8)), lum(normal[0].At(8, 8)));
    EXPECT_EQ(atlas.Art("prisoner")->At(5, 0), 0x6ff0ffffu);
    EXPECT_TRUE(atlas.UseHighContrast(false));
    // The whole picture must match its first copy: going back restores the original colours and
    // does not recolour the recoloured ones.
    EXPECT_EQ(atlas.Art("prisoner")->pixels, normal[1].pixels);
}

TEST(ContrastPaletteTest, DamagedLinesAreNamedAndUnlistedColoursStay) {
    // The shared palette names colours by a key character, and '.' is the fully transparent pixel.
    PixelArt::Palette shared{{'.', 0}, {'k', 0x101010ffu}, {'w', 0xe0e0e0ffu}};
    ContrastPalette c;
    std::string error;
    // In turn: a key the palette lacks, five digits for six, an outline without a colour, digits
    // that are not hexadecimal, and an unknown word. The comment put before each makes the bad
    // line the second, so the error must point at contrast.txt:2.
    for (const char* bad :
         {"color q 123456", "color k 12345", "outline prisoner", "outline x zzzzzz", "shade k 000000"}) {
        EXPECT_FALSE(c.Parse(std::string("# ok\n") + bad + "\n", "contrast.txt", shared, error)) << bad;
        EXPECT_NE(error.find("contrast.txt:2: "), std::string::npos) << error;
    }
    ASSERT_TRUE(c.Parse("color k 000000\noutline box* ff0000\n", "contrast.txt", shared, error)) << error;
    PixelArt art;
    art.name = "boxes";
    art.width = 3;
    art.height = 3;
    // Three rows of three. Pixel 3 is the colour of k at half alpha, 4 is the middle, and 5 is a
    // colour that the shared palette does not have.
    art.pixels = {0, 0x101010ffu, 0, 0x10101080u, 0xe0e0e0ffu, 0x123456ffu, 0, 0xe0e0e0ffu, 0};
    PixelArt out = c.Apply(art);
    // The four shown pixels around the middle touch a transparent pixel or the picture's border,
    // so they take the outline's red, which wins over the colour line for k and over the picture's
    // own 123456. Pixel 3 goes from 10101080 to ff000080. The middle has shown pixels on all four
    // sides and is no edge.
    EXPECT_EQ(out.pixels,
              (std::vector<uint32_t>{0, 0xff0000ffu, 0, 0xff000080u, 0xe0e0e0ffu, 0xff0000ffu, 0, 0xff0000ffu, 0}))
        << "the edge outlined with each alpha kept; the middle, not in the look, stays";
    // The name no longer matches box*, so there is no outline and the colour line alone is seen.
    // It matches a pixel by its colour without alpha: 10101080 becomes 00000080.
    art.name = "other";
    out = c.Apply(art);
    EXPECT_EQ(out.pixels[1], 0x000000ffu) << "a shared colour takes its look's colour";
    EXPECT_EQ(out.pixels[3], 0x00000080u);
    EXPECT_EQ(out.pixels[5], 0x123456ffu) << "a picture's own colour stays";

    // A picture's own colour for a shared key, over the look's: only in the pictures so named.
    for (const char* bad : {"picture boxes q 123456", "picture boxes k", "picture boxes . 123456"})
        EXPECT_FALSE(c.Parse(std::string(bad) + "\n", "contrast.txt", shared, error)) << bad;
    ASSERT_TRUE(c.Parse("color k 000000\npicture oth* k 303030\n", "contrast.txt", shared, error)) << error;
    out = c.Apply(art);
    EXPECT_EQ(out.pixels[1], 0x303030ffu);
    EXPECT_EQ(out.pixels[3], 0x30303080u) << "its alpha kept";
    art.name = "boxes";
    // The name does not match oth*, so k takes the look's own colour. Nor is it red any more: a
    // successful Parse replaces the earlier look, outlines included, and does not add to it.
    EXPECT_EQ(c.Apply(art).pixels[1], 0x000000ffu);
}

// In the high-contrast look nothing the board holds sinks into its black floor: the wall in
// shadow of the bottom row keeps bricks brighter than the floor, and an oil stain is a puddle
// brighter than the floor, not a black hole in a light ring.
TEST_F(SettingsRenderTest, HighContrastKeepsTheShadowedWallAndTheOilApartFromTheFloor) {
    SpriteAtlas atlas;
    std::string error;
    auto dir = AssetPaths::Find();
    ASSERT_TRUE(dir && atlas.Load(*dir, error)) << error;
    ASSERT_TRUE(atlas.UseHighContrast(true));
    auto lum = [](uint32_t p) { return ((p >> 24) & 0xff) + ((p >> 16) & 0xff) + ((p >> 8) & 0xff); };
    // The average brightness of the shown pixels only, as transparent ones would pull it towards
    // black. A picture without shown pixels gives 0 instead of a division by zero.
    auto mean = [&](const char* name) {
        const PixelArt& a = *atlas.Art(name);
        long sum = 0, n = 0;
        for (uint32_t p : a.pixels)
            if (p & 0xffu) sum += lum(p), ++n;
        return n ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
    };
    const double floor = mean("floor");
    // On lum's scale of 0 to 765, 30 is about 10 steps in each colour.
    EXPECT_GT(mean("wall_black"), floor + 30) << "the shadowed wall's face vanished into the floor";
    EXPECT_GT(mean("oil_stain"), floor + 30) << "the oil is a hole in the floor";
    const PixelArt& oil = *atlas.Art("oil_stain");
    // The first shown pixel in row order lies in the stain's topmost row, so it belongs to the
    // rim. 3 * 0x90 is 432: on average each of its colours must stay below 0x90.
    uint32_t edge = 0;
    for (uint32_t p : oil.pixels)
        if (p & 0xffu) {
            edge = p;
            break;
        }
    EXPECT_LT(lum(edge), 3 * 0x90) << "a bright ring around the stain";
}

TEST_F(SettingsRenderTest, SwitchingHighContrastRedrawsTheSameRendererInTheOtherLook) {
    Board();
    SpriteAtlas atlas;
    TextRenderer text;
    std::string error;
    auto dir = AssetPaths::Find();
    ASSERT_TRUE(dir && atlas.Load(*dir, error)) << error;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, SdlRenderer::kWidth, SdlRenderer::kHeight, 32, SdlRenderer::kPixelFormat);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    // The atlas must know the renderer before the first Draw, as textures belong to the renderer
    // that made them.
    atlas.AttachRenderer(r);
    {
        // The inner block ends the painter's life before the renderer it draws with is destroyed.
        SdlRenderer painter(r, atlas, text);
        // SDL queues its drawing, and the present carries it out, so the surface must be read
        // after it. Each shot becomes a Pixels of its own because the next Draw paints over the
        // same surface.
        auto draw = [&] {
            painter.Draw(world);
            SDL_RenderPresent(r);
            return std::make_unique<Pixels>(surface);
        };
        auto normal = draw();
        // Nothing is told of the change: Draw has to find the preference through the world and
        // switch the atlas itself.
        prefs.SetInt("HighContrast", 1);
        auto contrast = draw();
        prefs.SetInt("HighContrast", 0);
        auto back = draw();
        int differ = 0, same = 0;
        // Every second pixel of every second row is compared, a quarter of the picture. The count
        // expected below, half the width times half the height, is exact only while both are even.
        for (int y = 0; y < normal->h(); y += 2)
            for (int x = 0; x < normal->w(); x += 2) {
                differ += normal->At(x, y) != contrast->At(x, y);
                same += normal->At(x, y) == back->At(x, y);
            }
        EXPECT_GT(differ, 20000) << "the floor and the characters drawn in the other look";
        EXPECT_EQ(same, (normal->w() / 2) * (normal->h() / 2)) << "and back again";
    }
    // The atlas lets go of the renderer first, since destroying a renderer also frees its
    // textures.
    atlas.AttachRenderer(nullptr);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

TEST_F(SettingsRenderTest, LargeTextDrawsLabelsAndButtonsBigger) {
    world.CreateObject("Label").AddComponent<TextLabel>("LEVEL 12", UiRect{20, 100, 500, 80}, 30);
    world.CreateObject("Go").AddComponent<Button>("GO", UiRect{170, 600, 200, 90});
    // The height of the light ink inside a rectangle.
    auto inkHeight = [](const Pixels& p, int x0, int y0, int x1, int y1) {
        int top = -1, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((p.At(x, y) & 0xff) > 200 && ((p.At(x, y) >> 16) & 0xff) > 200) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    auto shot = [&](const char* name) {
        auto png = Png(name);
        EXPECT_TRUE(front.Screenshot(driver, 1, png.string())) << front.lastError();
        return std::make_unique<Pixels>(png);
    };
    auto normal = shot("text_normal");
    prefs.SetInt("LargeText", 1);
    auto large = shot("text_large");
    ASSERT_TRUE(normal->ok() && large->ok());
    const int labelBefore = inkHeight(*normal, 20, 100, 520, 180), labelAfter = inkHeight(*large, 20, 100, 520, 180);
    // The button's rectangle, 170 to 370 by 600 to 690, drawn in by 6 on each side so that its
    // border is not taken for text.
    const int buttonBefore = inkHeight(*normal, 176, 606, 364, 684),
              buttonAfter = inkHeight(*large, 176, 606, 364, 684);
    // Without these two checks, a missing text would give 0 before and 0 after and pass the
    // comparison below.
    ASSERT_GT(labelBefore, 10);
    ASSERT_GT(buttonBefore, 10);
    // Letters come out in whole pixels, so the factor holds only roughly: a label 24 rows high
    // must grow to 30, give or take 3.
    EXPECT_NEAR(labelAfter, labelBefore * 1.25, 3.0) << labelBefore;
    EXPECT_NEAR(buttonAfter, buttonBefore * 1.25, 3.0) << buttonBefore;
}

}  // namespace
}  // namespace zarvik
