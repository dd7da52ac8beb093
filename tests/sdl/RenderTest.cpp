#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Pixels.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/ParticleEffect.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/ScreenLayout.h"
#include "frontend/sdl/SdlFrontEnd.h"
#include "frontend/sdl/SdlRenderer.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/TextRenderer.h"

namespace zarvik {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

// A screenshot's pixels by their channels.
class Shot {
public:
    explicit Shot(const std::filesystem::path& png) : pixels_(png) {}
    SDL_Surface* surface() const { return pixels_.surface(); }
    Rgb At(int x, int y) const {
        const uint32_t px = pixels_.At(x, y);
        return {static_cast<int>(px >> 16), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
    }

private:
    Pixels pixels_;
};

Rgb ArtColour(const std::string& sprite, int x, int y) {
    SpriteAtlas atlas;
    std::string error;
    auto dir = AssetPaths::Find();
    EXPECT_TRUE(dir && atlas.Load(*dir, error)) << error;
    const PixelArt* art = atlas.Art(sprite);
    EXPECT_TRUE(art);
    if (!art) return {};
    uint32_t px = art->At(x, y);
    return {static_cast<int>(px >> 24), static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff)};
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : services(prefs, 1), world(services) {}
    std::filesystem::path Png(const std::string& name) {
        return std::filesystem::temp_directory_path() / ("zarvik_sdl_" + name + ".png");
    }
    GameObject& Picture(const char* name, const char* sprite, Vec3 at, const char* layer, int order) {
        GameObject& o = world.CreateObject(name, at);
        o.AddComponent<SpriteRenderer>(sprite, layer, order);
        return o;
    }
    PrefStore prefs;
    Services services;
    World world;
    FrameDriver driver{world};
    SdlFrontEnd front;
};

TEST_F(RenderTest, ScreenshotOfASmallWorldShowsPicturesTextAndButtons) {
    GameObject& floor = Picture("Floor", "floor", {4.5f, 4.5f, 0}, "Board", -10);
    floor.GetComponent<SpriteRenderer>()->size = {10, 10};
    Picture("Prisoner", "prisoner", {2, 2, 0}, "Board", 10);
    world.CreateObject("Score").AddComponent<TextLabel>("12345", UiRect{20, 20, 300, 60}, 40);
    world.CreateObject("Go").AddComponent<Button>("GO", UiRect{300, 820, 200, 90});
    auto png = Png("small");
    int hooked = 0;
    driver.source = [&](Input&) { ++hooked; };
    ASSERT_TRUE(front.Screenshot(driver, 3, png.string())) << front.lastError();
    EXPECT_EQ(hooked, 3);
    EXPECT_EQ(world.time().frameCount, 3u);

    Shot shot(png);
    ASSERT_TRUE(shot.surface()) << IMG_GetError();
    EXPECT_EQ(shot.surface()->w, 540);
    EXPECT_EQ(shot.surface()->h, 960);
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < 960; y += 3)
        for (int x = 0; x < 540; x += 3) {
            Rgb c = shot.At(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    EXPECT_GT(colours.size(), 12u) << "the picture is nearly uniform";

    // The text is light ink on the dark background somewhere in its rectangle.
    bool ink = false;
    for (int y = 20; y < 80 && !ink; ++y)
        for (int x = 20; x < 320 && !ink; ++x) ink = shot.At(x, y).r > 200 && shot.At(x, y).g > 200;
    EXPECT_TRUE(ink) << "no text drawn";
    // The button's warm face.
    Rgb face = shot.At(400, 870);
    EXPECT_GT(face.r, face.b + 60);
}

TEST_F(RenderTest, LayersDecideWhatIsOnTopNotCreationOrder) {
    // Both on the screen's centre (world 4.5, 3.6): the later-made floor tile is on a lower layer.
    Picture("Top", "wall", {4.5f, 3.6f, 0}, "Characters", 0);
    Picture("Under", "prisoner", {4.5f, 3.6f, 0}, "Board", 50);
    auto png = Png("layers");
    ASSERT_TRUE(front.Screenshot(driver, 1, png.string())) << front.lastError();
    Shot shot(png);
    ASSERT_TRUE(shot.surface());
    // One cell is 54 px for 16 art pixels: screen (270 + 2, 480 + 2) samples art pixel (8, 8).
    EXPECT_EQ(shot.At(272, 482), ArtColour("wall", 8, 8));
}

TEST_F(RenderTest, MirroredPictureAndUnknownNameDrawnAsPlaceholderOnce) {
    GameObject& o = Picture("Left", "prisoner", {4.5f, 3.6f, 0}, "Board", 0);
    o.transform.localScale = {-1, 1, 1};
    for (int i = 0; i < 3; ++i) Picture("Odd", "no_such_picture", {1, 1, 0}, "Board", 0);
    auto png = Png("mirror");
    ASSERT_TRUE(front.Screenshot(driver, 1, png.string())) << front.lastError();
    Shot shot(png);
    ASSERT_TRUE(shot.surface());
    // Screen x 251 is 8 px into the picture: art column 2, which mirrored is column 13.
    EXPECT_EQ(shot.At(251, 482), ArtColour("prisoner", 13, 8));
    Vec2 odd = world.camera.WorldToScreenPoint({1, 1, 0});
    Rgb p = shot.At(static_cast<int>(odd.x) + 5, static_cast<int>(odd.y) + 5);
    EXPECT_TRUE((p == Rgb{255, 0, 255}) || (p == Rgb{0x20, 0, 0x20})) << p.r << "," << p.g << "," << p.b;
    EXPECT_EQ(services.log.Count("sprite 'no_such_picture' has no pixel art; drawn as a placeholder"), 1u);
}

TEST_F(RenderTest, MenuSlidesWithItsAnimatorAndHidesWhenOut) {
    GameObject& menu = world.CreateObject("Menu");
    Animator& a = menu.AddComponent<Animator>();
    a.AddState("Shown");
    a.AddState("SlideOut", 0.5f, false, "Hidden");
    a.AddState("Hidden");
    a.AddState("SlideIn", 0.5f, false, "Shown");
    a.AddTriggerTransition("Shown", "MoveMenu", "SlideOut");
    a.AddTriggerTransition("Hidden", "MoveMenu", "SlideIn");
    world.Step(FrameDriver::kFrameSeconds);
    auto pose = SdlRenderer::MenuPoseOf(world);
    EXPECT_TRUE(pose.visible);
    EXPECT_FLOAT_EQ(pose.offsetX, 0);

    a.SetTrigger("MoveMenu");
    for (int i = 0; i < 15; ++i) world.Step(FrameDriver::kFrameSeconds);  // a quarter of a second: half way out
    pose = SdlRenderer::MenuPoseOf(world);
    EXPECT_EQ(a.currentState(), "SlideOut");
    EXPECT_LT(pose.offsetX, -100);
    EXPECT_GT(pose.offsetX, -460);
    for (int i = 0; i < 30; ++i) world.Step(FrameDriver::kFrameSeconds);
    EXPECT_EQ(a.currentState(), "Hidden");
    EXPECT_FALSE(SdlRenderer::MenuPoseOf(world).visible);

    // A hidden menu's button is not drawn: the screen there shows the background.
    GameObject& b = world.CreateObject("StartButtonL", {}, menu.handle());
    b.AddComponent<Button>("START", UiRect{60, 430, 200, 110});
    auto png = Png("menu");
    ASSERT_TRUE(front.Screenshot(driver, 0, png.string()));
    Shot hidden(png);
    ASSERT_TRUE(hidden.surface());
    Rgb bg = hidden.At(5, 5);
    EXPECT_EQ(hidden.At(160, 485), bg);

    a.SetTrigger("MoveMenu");
    for (int i = 0; i < 40; ++i) world.Step(FrameDriver::kFrameSeconds);
    EXPECT_EQ(a.currentState(), "Shown");
    ASSERT_TRUE(front.Screenshot(driver, 0, png.string()));
    Shot shown(png);
    EXPECT_NE(shown.At(160, 485), bg);
}

TEST_F(RenderTest, CameraTiltShakesTheViewThenSettles) {
    GameObject& cam = world.CreateObject("MainCamera");
    Animator& a = cam.AddComponent<Animator>();
    a.AddState("Idle");
    a.AddState("Tilt", 0.35f, false, "Idle");
    a.AddTriggerTransition("", "Tilt", "Tilt");
    world.Step(FrameDriver::kFrameSeconds);
    EXPECT_EQ(SdlRenderer::CameraShakeOf(world), (Vec2{0, 0}));
    a.SetTrigger("Tilt");
    world.Step(FrameDriver::kFrameSeconds);
    world.Step(FrameDriver::kFrameSeconds);
    Vec2 s = SdlRenderer::CameraShakeOf(world);
    EXPECT_GT(std::abs(s.x) + std::abs(s.y), 0.5f);
    for (int i = 0; i < 30; ++i) world.Step(FrameDriver::kFrameSeconds);
    EXPECT_EQ(SdlRenderer::CameraShakeOf(world), (Vec2{0, 0}));
}

// Text is rendered for the picture's real pixels: at 360 x 640 and at 1600 x 900 an "E" keeps its
// three bars (scaling a 540 x 960 rendering down dropped rows: "LFVFI", "SCORF"), and the
// smallest text is drawn no smaller than a readable size.
struct TextSizeCase {
    int w, h;
};
class TextAtEverySize : public RenderTest, public ::testing::WithParamInterface<TextSizeCase> {};

TEST_P(TextAtEverySize, AnEKeepsItsThreeBars) {
    world.CreateObject("E").AddComponent<TextLabel>("E", UiRect{200, 400, 140, 40}, 14);
    auto png = Png("text_" + std::to_string(GetParam().w));
    ASSERT_TRUE(front.Screenshot(driver, 1, png.string(), GetParam().w, GetParam().h)) << front.lastError();
    Shot shot(png);
    ASSERT_TRUE(shot.surface());
    ASSERT_EQ(shot.surface()->w, GetParam().w);
    // The ink's box, then the runs of ink down the column just right of the stem, through the bars.
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    for (int y = 0; y < shot.surface()->h; ++y)
        for (int x = 0; x < shot.surface()->w; ++x)
            if (shot.At(x, y).r > 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0) << "no ink";
    const int column = x0 + (x1 - x0) * 2 / 3;
    int runs = 0;
    bool in = false;
    for (int y = y0; y <= y1; ++y) {
        const bool ink = shot.At(column, y).r > 128;
        if (ink && !in) ++runs;
        in = ink;
    }
    EXPECT_EQ(runs, 3) << "the E's bars down column " << column;
    EXPECT_GE(y1 - y0 + 1, 8) << "the letter is " << (y1 - y0 + 1) << " pixels tall";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextAtEverySize,
                         ::testing::Values(TextSizeCase{360, 640}, TextSizeCase{540, 960}, TextSizeCase{1600, 900},
                                           TextSizeCase{1080, 1920}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

// "Reduce flashing": the camera's effect (explosions, a new level) no longer washes the screen white.
TEST_F(RenderTest, ReduceFlashingDrawsNoFullScreenFlash) {
    GameObject& cam = world.CreateObject("MainCamera", {4.5f, 3.6f, -10.0f});
    auto& flash = cam.AddComponent<ParticleEffect>("camera", 0.6f, false);
    auto mean = [&](const std::string& name) {
        flash.Play();
        auto png = Png(name);
        EXPECT_TRUE(front.Screenshot(driver, 1, png.string())) << front.lastError();
        Shot shot(png);
        long sum = 0, n = 0;
        for (int y = 0; y < 960; y += 7)
            for (int x = 0; x < 540; x += 7, ++n) sum += shot.At(x, y).r;
        return static_cast<double>(sum) / static_cast<double>(n);
    };
    // Softened: the screen glows at its brightest but stays far from white; the board reads under it.
    const double on = mean("flash_on");
    EXPECT_GT(on, 45.0) << "the flash lights the screen";
    EXPECT_LT(on, 110.0) << "the flash washes the screen white";
    prefs.SetInt("ReduceFlashing", 1);
    EXPECT_LT(mean("flash_off"), 40.0) << "no wash with reduce flashing on";
}

// Labels of one fit group come out at one size: a short line is drawn as small as the long line
// beside it had to shrink to (the tips board's lines at large text), not each at its own size.
TEST_F(RenderTest, AFitGroupDrawsEveryLineAtOneSize) {
    auto inkHeight = [&](bool grouped) {
        World w(services);
        TextLabel& longLine = w.CreateObject("Long").AddComponent<TextLabel>(
            "HHHHHHHHHHHHHHHHHHHHHHHH", UiRect{20, 100, 300, 60}, 30);
        TextLabel& shortLine = w.CreateObject("Short").AddComponent<TextLabel>("H", UiRect{20, 300, 300, 60}, 30);
        if (grouped) longLine.fitGroup = shortLine.fitGroup = "G";
        auto png = Png(grouped ? "group_on" : "group_off");
        FrameDriver own(w);
        EXPECT_TRUE(front.Screenshot(own, 1, png.string())) << front.lastError();
        Shot shot(png);
        auto rows = [&](int y0, int y1) {
            int top = 1 << 20, bottom = -1;
            for (int y = y0; y < y1; ++y)
                for (int x = 20; x < 320; ++x)
                    if (shot.At(x, y).r > 128) top = std::min(top, y), bottom = std::max(bottom, y);
            return bottom - top + 1;
        };
        return std::pair{rows(100, 160), rows(300, 360)};
    };
    auto [longAlone, shortAlone] = inkHeight(false);
    EXPECT_GT(shortAlone, longAlone + 4) << "alone, the short line keeps its size";
    auto [longGrouped, shortGrouped] = inkHeight(true);
    EXPECT_NEAR(shortGrouped, longGrouped, 1);
    EXPECT_EQ(longGrouped, longAlone);
}

// The size a text is fitted to belongs to the pixel scale it was fitted at: a window resized by a
// little (the same rounded font size, a narrower box in pixels) fits it again, as a first fit
// there would.
TEST(TextFit, AFitIsMadeAgainAtAnotherPixelScale) {
    auto font = AssetPaths::FindFont();
    ASSERT_TRUE(font);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 600, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r) << SDL_GetError();
    {
        const std::string text = "HHHHHHHHHH";
        int width = 0, height = 0;
        TTF_Font* f = TTF_OpenFont(font->string().c_str(), 20);
        ASSERT_TRUE(f) << TTF_GetError();
        TTF_SizeUTF8(f, text.c_str(), &width, &height);
        TTF_CloseFont(f);
        // At 1.02 pixels per logical pixel the line fits at its 20 px; at 1.0 it must shrink.
        const UiRect box{0, 0, static_cast<float>(width) / 1.01f, 0};
        auto fitted = [&](TextRenderer& t, float scale) {
            SDL_RenderSetScale(r, scale, scale);
            return t.FittedSize(text, box, 20) * scale;  // in pixels
        };
        std::string error;
        TextRenderer fresh;
        ASSERT_TRUE(fresh.Open(*font, error)) << error;
        fresh.AttachRenderer(r);
        const float alone = fitted(fresh, 1.0f);
        EXPECT_LT(alone, 20.0f);
        TextRenderer resized;
        ASSERT_TRUE(resized.Open(*font, error)) << error;
        resized.AttachRenderer(r);
        EXPECT_FLOAT_EQ(fitted(resized, 1.02f), 20.0f);
        EXPECT_FLOAT_EQ(fitted(resized, 1.0f), alone);
        fresh.Close();
        resized.Close();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

// A panel beside the game in a wide window is cut from the picture inside its own edge: the
// pixel its edge half covers would show a sliver of what lies beside the panel on the screen.
TEST_F(RenderTest, APanelsColumnShowsNothingOfWhatLiesBesideIt) {
    constexpr UiRect kPlace{16, 196, 508, 688};
    GameObject& under = world.CreateObject("Under");
    SpriteRenderer& u = under.AddComponent<SpriteRenderer>("tips_panel", "UI", 0);
    u.screenSpace = true;
    u.rect = {0, 0, 540, 960};
    GameObject& panel = world.CreateObject("Panel");
    SpriteRenderer& p = panel.AddComponent<SpriteRenderer>("menu_panel", "UI", 1);
    p.screenSpace = true;
    p.rect = kPlace;
    static const std::vector<std::string> panels = {"Panel"};
    const ScreenForm form{ScreenForm::Kind::Panel, kPlace, &panels};
    const Rgb edge = ArtColour("menu_panel", 0, 20);
    for (const auto& [w, h] :
         {std::pair{1600, 900}, std::pair{844, 390}, std::pair{1280, 800}, std::pair{2532, 1170}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto png = Png("panel_column");
        ASSERT_TRUE(front.Screenshot(driver, 1, png.string(), w, h, [&](const World&) { return form; }))
            << front.lastError();
        Shot shot(png);
        ASSERT_TRUE(shot.surface());
        const ScreenLayout l = ScreenLayout::Make(w, h, form);
        ASSERT_TRUE(l.wide);
        const UiRect& to = l.pieces.back().to;
        const int x0 = static_cast<int>(to.x), x1 = static_cast<int>(to.x + to.w) - 1;
        const int y0 = static_cast<int>(to.y), y1 = static_cast<int>(to.y + to.h) - 1;
        int beside = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x : {x0, x1})
                if (!(shot.At(x, y) == edge) && !(shot.At(x, y) == Rgb{10, 10, 13})) ++beside;
        for (int x = x0; x <= x1; ++x)
            for (int y : {y0, y1})
                if (!(shot.At(x, y) == edge) && !(shot.At(x, y) == Rgb{10, 10, 13})) ++beside;
        EXPECT_EQ(beside, 0) << "pixels of the panel column's edge show what lies beside the panel";
    }
}

}  // namespace
}  // namespace zarvik
