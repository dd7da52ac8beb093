// What the window may skip and what the painter may leave out: a frame's signature, the
// pictures an opaque full-screen picture hides, the camera's flash and fitted text.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Pixels.h"
#include "platform/ParticleEffect.h"
#include "frontend/sdl/ParticlePainter.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/SdlFrontEnd.h"
#include "frontend/sdl/SdlRenderer.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/TextRenderer.h"

namespace zarvik {
namespace {

// The world is stepped by the same frame time the frame driver uses.
constexpr float kFrame = FrameDriver::kFrameSeconds;

// A screenshot's pixels as 0xRRGGBB, row by row.
std::vector<uint32_t> AllPixels(const std::filesystem::path& png) {
    const Pixels p(png);
    std::vector<uint32_t> out;
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) out.push_back(p.At(x, y));
    return out;
}

// The name keeps the shots of one run apart; a later run writes to the same paths.
std::filesystem::path Png(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("zarvik_frame_" + name + ".png");
}

// A world of its own for each picture to be painted, with helpers to fill it and to shoot it. A
// test can hold several side by side and compare their pixels, since they share no objects.
struct Scene {
    Scene() : services(prefs, 1), world(services) {}
    GameObject& Picture(const char* name, const char* sprite, Vec3 at, const char* layer, int order) {
        GameObject& o = world.CreateObject(name, at);
        o.AddComponent<SpriteRenderer>(sprite, layer, order);
        return o;
    }
    // A picture on the logical screen, as the interface's are.
    SpriteRenderer& Screen(const char* name, const char* sprite, UiRect rect, int order) {
        SpriteRenderer& sr = world.CreateObject(name).AddComponent<SpriteRenderer>(sprite, "UI", order);
        // Without this flag the sprite would be placed by its object's position in the world; with
        // it, the rectangle decides where it goes and how large it is.
        sr.screenSpace = true;
        sr.rect = rect;
        return sr;
    }
    // Paints the world through a front end made for this one shot, then reads the file back. A
    // failed shot is reported but does not stop the test, so tests that index into the pixels
    // assert their count first.
    std::vector<uint32_t> Shoot(const std::string& name) {
        SdlFrontEnd front;
        auto png = Png(name);
        EXPECT_TRUE(front.Screenshot(driver, 0, png.string())) << front.lastError();
        return AllPixels(png);
    }
    // The order of these members matters: each of the last three is built from the one before it,
    // and members are constructed in the order declared and destroyed in reverse.
    PrefStore prefs;
    Services services;
    World world;
    FrameDriver driver{world};
};

// Prepare returns a number standing for what would be drawn. The test asks for it after each
// change and compares it with the one just before, so the changes pile up on the same scene.
TEST(FrameSignature, ChangesWithWhatIsDrawnAndOnlyWithThat) {
    Scene scene;
    GameObject& prisoner = scene.Picture("Prisoner", "prisoner", {2, 2, 0}, "Characters", 0);
    TextLabel& score = scene.world.CreateObject("Score").AddComponent<TextLabel>("120", UiRect{20, 20, 300, 60}, 40);
    ParticleEffect& stars =
        scene.world.CreateObject("Stars", {5, 5, 0}).AddComponent<ParticleEffect>("stars", 1.0f, true);
    scene.world.Step(kFrame);

    SpriteAtlas atlas;
    std::string error;
    auto dir = AssetPaths::Find();
    // The && keeps an empty dir from being dereferenced when no assets are found.
    ASSERT_TRUE(dir && atlas.Load(*dir, error)) << error;
    TextRenderer text;
    SdlRenderer painter(nullptr, atlas, text);  // gathering needs no renderer

    uint64_t last = painter.Prepare(scene.world);
    // Time passes but the particles have not been started, so a step alone must leave the
    // signature as it was.
    scene.world.Step(kFrame);
    EXPECT_EQ(painter.Prepare(scene.world), last) << "nothing moved, yet the picture counts as changed";

    // The order counts. The prisoner is hidden only after its other changes, since a change to a
    // hidden picture would not show, and the particles have to be started before a step can move
    // them on.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a picture moves half a pixel",
         [&] {
             // At 54 pixels to a world unit this is about 0.0093 units, so the signature has to
             // notice moves smaller than a pixel.
             prisoner.SetPosition(prisoner.position() + Vec3{0.5f / 54, 0, 0});
         }},
        {"a picture fades", [&] { prisoner.GetComponent<SpriteRenderer>()->color.a = 0.5f; }},
        {"a picture is mirrored", [&] { prisoner.transform.localScale.x = -1; }},
        {"a picture changes", [&] { prisoner.GetComponent<SpriteRenderer>()->sprite = "wall"; }},
        {"a picture goes", [&] { prisoner.SetActive(false); }},
        {"a text changes", [&] { score.text = "125"; }},
        {"a text changes colour",
         [&] {
             score.color = {1, 0, 0, 1};
         }},
        {"particles start", [&] { stars.Play(); }},
        {"particles move on", [&] { scene.world.Step(kFrame); }},
        {"the pictures are made anew", [&] { atlas.ReleaseTextures(); }},
    };
    for (auto& [what, change] : changes) {
        change();
        uint64_t now = painter.Prepare(scene.world);
        EXPECT_NE(now, last) << what;
        // Moves the baseline along, so that each entry is judged on its own change and not on
        // those before it.
        last = now;
    }
}

// Three scenes share the intro picture and the words above it: one has a crowd beneath an opaque
// intro, one has no crowd, and one has the crowd beneath a half transparent intro. The first two
// must match pixel for pixel and the third must differ.
TEST(FramePainting, OpaquePictureOverTheWholeScreenHidesWhatIsUnderOnly) {
    const UiRect whole{0, 0, 540, 960};
    // One of each kind the painter handles, namely board picture, character, text and running
    // particles, so that a kind showing through the cover is caught.
    auto crowd = [](Scene& s) {
        GameObject& floor = s.Picture("Floor", "floor", {4.5f, 4.5f, 0}, "Board", -10);
        floor.GetComponent<SpriteRenderer>()->size = {10, 10};
        s.Picture("Prisoner", "prisoner", {2, 2, 0}, "Characters", 0);
        s.world.CreateObject("Score").AddComponent<TextLabel>("12345", UiRect{20, 20, 300, 60}, 40);
        s.world.CreateObject("Flash").AddComponent<ParticleEffect>("camera", 0.6f, false).Play();
    };
    auto above = [](Scene& s) {
        TextLabel& words =
            s.world.CreateObject("Words").AddComponent<TextLabel>("Get him out.", UiRect{40, 600, 460, 60}, 32);
        // One above the intro's 90, so the words are painted after it and must survive the leaving
        // out.
        words.sortingOrder = 91;
    };
    Scene covered, alone, seeThrough;
    crowd(covered);
    covered.Screen("Intro", "intro", whole, 90);
    above(covered);
    alone.Screen("Intro", "intro", whole, 90);
    above(alone);
    crowd(seeThrough);
    seeThrough.Screen("Intro", "intro", whole, 90).color.a = 0.5f;
    above(seeThrough);

    // The painter may skip the crowd or paint it and cover it; either way the pixels are the same.
    auto a = covered.Shoot("covered"), b = alone.Shoot("alone"), c = seeThrough.Shoot("see_through");
    ASSERT_EQ(a.size(), 540u * 960u);
    EXPECT_TRUE(a == b) << "an opaque full-screen picture must show the same with or without what it hides";
    // The words above it are drawn: light ink where the intro art has none.
    Scene bare;
    // The intro alone, without the words. If the painter also dropped what lies above the cover,
    // this shot would equal the first.
    bare.Screen("Intro", "intro", whole, 90);
    EXPECT_FALSE(a == bare.Shoot("bare")) << "what lies above the covering picture is missing";
    // Half see-through, it hides nothing.
    EXPECT_FALSE(c == b);
}

TEST(FramePainting, CameraFlashBlendsTheWholeScreenTowardsWhite) {
    Scene scene;
    ParticleEffect& flash = scene.world.CreateObject("MainCamera").AddComponent<ParticleEffect>("camera", 0.6f, false);
    flash.Play();
    // Lets the flash run for some frames, so that the shot is taken partway through it.
    for (int i = 0; i < 6; ++i) scene.world.Step(kFrame);
    auto px = scene.Shoot("flash");
    ASSERT_EQ(px.size(), 540u * 960u);
    // The background (15, 17, 20) under white at the flash's alpha of the moment.
    const float t = flash.elapsed() / flash.duration;
    // Adding 0.5 before the cast rounds to the nearest whole alpha.
    const int alpha = static_cast<int>(ParticlePainter::FlashAlpha(t) * 255.0f + 0.5f);
    // With an alpha near zero the plain background would pass the comparison below. From 21 on, a
    // channel of 15 rises by at least 19, far beyond the tolerance of 1.
    ASSERT_GT(alpha, 20) << "the moment looked at has a flash to see";
    // Moves a channel towards 255 by alpha parts in 255: with alpha 51, 15 becomes 15 + 240 * 51 /
    // 255 = 63.
    auto expect = [alpha](int c) { return c + (255 - c) * alpha / 255; };
    const int er = expect(15), eg = expect(17), eb = expect(20);
    size_t close = 0;
    for (uint32_t p : px) {
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xff), b = static_cast<int>(p & 0xff);
        // One step either way per channel allows for rounding in the blend.
        if (std::abs(r - er) <= 1 && std::abs(g - eg) <= 1 && std::abs(b - eb) <= 1) ++close;
    }
    // Of 518400 pixels more than 508032 must match, so a flash over just part of the screen fails.
    EXPECT_GT(close, px.size() * 98 / 100) << "expected about (" << er << ", " << eg << ", " << eb << ")";
}

TEST(FramePainting, TextIsFittedToEachRectangleItIsDrawnIn) {
    // The same long words in a narrow and a wide banner: each shrinks only as far as its own.
    Scene scene;
    const std::string words = "Every step costs stamina";
    scene.world.CreateObject("Narrow").AddComponent<TextLabel>(words, UiRect{20, 100, 200, 80}, 40);
    scene.world.CreateObject("Wide").AddComponent<TextLabel>(words, UiRect{20, 400, 520, 80}, 40);
    // Same words and size as the first, drawn after the wide one: a fit remembered by text alone
    // would give this banner the wrong width.
    scene.world.CreateObject("NarrowAgain").AddComponent<TextLabel>(words, UiRect{20, 700, 200, 80}, 40);
    auto px = scene.Shoot("fit");
    ASSERT_EQ(px.size(), 540u * 960u);
    // Finds the leftmost and rightmost light pixel in the 80 rows from top. Red above 128 counts
    // as ink, as the background's red is only 15. A band without ink gives -1 - 540 = -541.
    auto inkWidth = [&](int top) {
        int left = 540, right = -1;
        for (int y = top; y < top + 80; ++y)
            for (int x = 0; x < 540; ++x)
                if (((px[static_cast<size_t>(y * 540 + x)] >> 16) & 0xff) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    const int narrow = inkWidth(100), wide = inkWidth(400);
    EXPECT_LE(narrow, 200);
    // The wide banner has room for larger letters, so equal widths would mean both were shrunk to
    // the narrow one.
    EXPECT_GT(wide, narrow + 100);
    EXPECT_EQ(inkWidth(700), narrow);
}

// A phrase too long for its box's width goes over two lines at the size asked before it shrinks;
// a word too long for any line (a path) is broken inside its box rather than drawn past it.
TEST(FramePainting, TextWrapsBeforeItShrinksAndALongWordStaysInItsBox) {
    Scene scene;
    scene.world.CreateObject("Phrase").AddComponent<TextLabel>("Every step costs stamina", UiRect{20, 100, 260, 90}, 30);
    scene.world.CreateObject("Path").AddComponent<TextLabel>("/home/someone/.local/share/zarvik/SavedGameboard.zvk",
                                                             UiRect{20, 400, 200, 120}, 20);
    auto px = scene.Shoot("wrap");
    ASSERT_EQ(px.size(), 540u * 960u);
    struct Ink {
        // The bounds start inside out, so the first ink pixel found sets all four.
        int left = 540, right = -1, top = 960, bottom = -1;
    };
    auto ink = [&](int y0, int y1) {
        Ink k;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 540; ++x)
                if (((px[static_cast<size_t>(y * 540 + x)] >> 16) & 0xff) > 128) {
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                    k.top = std::min(k.top, y);
                    k.bottom = std::max(k.bottom, y);
                }
        return k;
    };
    // The band reaches beyond the box, which covers rows 100 to 190, so that text spilling over
    // its top or bottom is measured too.
    const Ink phrase = ink(60, 240);
    // At size 30 a single line cannot have ink more than 50 rows high, while two lines can.
    EXPECT_GT(phrase.bottom - phrase.top, 50) << "two lines of the size asked, not one shrunk";
    EXPECT_LE(phrase.right, 20 + 260);
    const Ink path = ink(380, 560);
    // The box spans 20 to 220 across and 400 to 520 down, and the ink must stay within it on all
    // four sides.
    EXPECT_GE(path.left, 20);
    EXPECT_LE(path.right, 20 + 200) << "the path runs out of its box";
    EXPECT_GE(path.top, 400);
    EXPECT_LE(path.bottom, 400 + 120);
}

}  // namespace
}  // namespace zarvik
