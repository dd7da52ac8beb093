/*
 * Draws the game's own scenes through SdlFrontEnd and checks what comes out, with no screen
 * needed. The picture tests share one path: a TestGame is brought to the wanted state, Screenshot
 * lets some frames pass and writes a PNG to the temp directory, and Pixels reads it back so that
 * colours can be compared at logical positions of the 540 by 960 screen. Missing art is found
 * through the game's log instead, the start tap runs in the real window loop on SDL's dummy
 * drivers, and the tip lines are measured directly with SDL_ttf.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "Pixels.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/SdlFrontEnd.h"
#include "frontend/sdl/SpriteAtlas.h"
#include "frontend/sdl/TextRenderer.h"
#include "scenes/MainScene.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {
namespace {

// The real main scene drawn offscreen: every picture it shows has art.
std::vector<std::string> MissingPictures(const DebugLog& log) {
    // The two phrases have to match the wording that reaches the log. If that wording changes
    // without them, the list comes back empty and the tests looping over it pass without checking
    // anything.
    std::vector<std::string> missing;
    for (auto& l : log.lines())
        if (l.find("has no pixel art") != std::string::npos || l.find("sprite skipped") != std::string::npos)
            missing.push_back(l);
    return missing;
}

// The log is read once, after both screenshots, so a picture missing from the menu or from the
// board fails here. Each missing line is reported as its own failure.
TEST(GameScreenshot, MenuAndABoardFullOfEveryKindDrawWithoutPlaceholders) {
    TestGame game(7);
    SdlFrontEnd front;
    auto png = std::filesystem::temp_directory_path() / "zarvik_sdl_game_menu.png";
    ASSERT_TRUE(front.Screenshot(*game.driver, 30, png.string())) << front.lastError();
    EXPECT_TRUE(std::filesystem::file_size(png) > 1000);

    // Ten rows of ten cells, one character a cell, with the kinds spread out. A new kind of piece
    // needs its letter here, or its art goes unchecked.
    game.LoadBoard({"T.........",
                    ".K.G.S.R..",
                    "..........",
                    ".B.D.V.M..",
                    "..........",
                    ".X.A.m.t..",
                    "..........",
                    ".f.o.w.e..",
                    "..W.......",
                    "....P....."});
    // And past the menu, slid away as a start does.
    if (GameObject* menu = game.world->FindByName("Menu"))
        if (auto* a = menu->GetComponent<Animator>(); a && a->currentState() == "Shown") a->SetTrigger("MoveMenu");
    // Twice the menu's frames, as the slide triggered above needs time to clear the board before
    // the picture is taken.
    png = std::filesystem::temp_directory_path() / "zarvik_sdl_game_board.png";
    ASSERT_TRUE(front.Screenshot(*game.driver, 60, png.string())) << front.lastError();
    for (auto& m : MissingPictures(game.services.log)) ADD_FAILURE() << m;
}

TEST(GameWindow, TheRealSceneStartsAGameFromATapInTheWindowLoop) {
    // Both variables have to be set before Run, since SDL reads them when it starts its video and
    // audio.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestGame game(7);
    GameObject* start = game.world->FindByName("StartButtonL");
    ASSERT_TRUE(start);
    const UiRect r = start->GetComponent<Button>()->rect;
    SdlOptions o;
    // The finger lifts at frame 14, which leaves frames 15 to 89, 75 of them, for the start to
    // take effect.
    o.maxFrames = 90;
    o.onFrame = [&](World& w, uint64_t frame) {
        // The bot's finger: down on the start button, up a few frames later.
        if (frame == 10 || frame == 14) {
            // Set in the hook, the touch reaches that frame's step. Frames 11 to 13 carry none, so
            // the tap is just a Began and an Ended at one point, the button's centre.
            w.input.touchCount = 1;
            w.input.touches[0] = {frame == 10 ? TouchPhase::Began : TouchPhase::Ended, {r.cx(), r.cy()}};
        }
    };
    SdlFrontEnd front;
    ASSERT_EQ(front.Run(*game.driver, o), 0) << front.lastError();
    ASSERT_TRUE(game.gm());
    EXPECT_TRUE(game.gm()->GAMESTART);
    for (auto& m : MissingPictures(game.services.log)) ADD_FAILURE() << m;
}

// The sky's art is loaded a second time through a SpriteAtlas of the test's own, as the reference.
// The labels' boxes are compared with that art alone, and the prisoner and the bomb by setting the
// screenshot against it.
TEST(GameScreenshot, TheEndingShowsThePrisonerAndTheBombAndItsWordsClearOfTheSky) {
    TestGame game(7);
    game.world->LoadSceneNow("LastScene");
    SdlFrontEnd front;
    auto png = std::filesystem::temp_directory_path() / "zarvik_sdl_ending.png";
    ASSERT_TRUE(front.Screenshot(*game.driver, 200, png.string())) << front.lastError();  // past the bomb's tilt
    SpriteAtlas atlas;
    std::string error;
    auto dir = AssetPaths::Find();
    ASSERT_TRUE(dir && atlas.Load(*dir, error)) << error;
    const PixelArt* sky = atlas.Art("ending_background");
    ASSERT_TRUE(sky);
    // Factors from logical pixels to art pixels, with the sky stretched over the whole screen. Art
    // 270 wide would give 0.5, so that logical x 100 falls in art column 50.
    const float toArtX = static_cast<float>(sky->width) / 540.0f, toArtY = static_cast<float>(sky->height) / 960.0f;

    // Every line of words lies on one plain colour of the night: no moon, star or tower under it.
    int labels = 0;
    for (GameObject* o : game.world->Objects()) {
        const TextLabel* l = o->GetComponent<TextLabel>();
        if (!l || !o->activeInHierarchy() || l->text.empty()) continue;
        ++labels;
        std::set<uint32_t> under;
        // The 1 taken off keeps the walk on the box's last logical pixel. At a factor of 0.5, a
        // box at y 100 and 20 high covers art rows 50 to 59; without it row 60, outside the box,
        // would count too.
        for (int y = static_cast<int>(l->rect.y * toArtY); y <= static_cast<int>((l->rect.y + l->rect.h - 1) * toArtY);
             ++y)
            for (int x = static_cast<int>(l->rect.x * toArtX);
                 x <= static_cast<int>((l->rect.x + l->rect.w - 1) * toArtX); ++x)
                under.insert(sky->At(x, y));
        EXPECT_EQ(under.size(), 1u) << "'" << l->text << "' overlaps the picture behind it";
    }
    // Guards the loop above, which would pass without a single check if no label were found.
    // Adding or dropping a line of the ending's words changes this number.
    EXPECT_EQ(labels, 3);

    // The prisoner and the bomb are drawn over the night, not under it.
    const Pixels shot(png);
    ASSERT_TRUE(shot.ok()) << IMG_GetError();
    // Samples a grid of 5 by 5 points, 5 pixels apart, round the object's centre. At least 6 of
    // the 25 have to differ from the sky, so a few stray pixels are not enough. An object that is
    // absent or inactive gives false and fails the expectation.
    auto differsFromSky = [&](const char* name) {
        GameObject* o = game.world->FindByName(name);
        if (!o || !o->activeInHierarchy()) return false;
        const Vec2 c = game.world->camera.WorldToScreenPoint(o->position());
        int differing = 0;
        for (int dy = -10; dy <= 10; dy += 5)
            for (int dx = -10; dx <= 10; dx += 5) {
                const int x = static_cast<int>(c.x) + dx, y = static_cast<int>(c.y) + dy;
                const uint32_t art = sky->At(static_cast<int>(static_cast<float>(x) * toArtX),
                                             static_cast<int>(static_cast<float>(y) * toArtY));
                // The screenshot's pixels are RRGGBB and the art's are RRGGBBAA, so the first is
                // shifted up and given full alpha: 0x0d0e12 becomes 0x0d0e12ff.
                if ((shot.At(x, y) << 8 | 0xffu) != art) ++differing;
            }
        return differing > 5;
    };
    EXPECT_TRUE(differsFromSky("EndingPrisoner"));
    EXPECT_TRUE(differsFromSky("EndingBomb"));
}

// A plain button's face (inside its dark edge, below its lit top), as the player must see it
// whatever panel it lies on: a live face or a greyed one, never the picture under it.
bool FaceShows(const Pixels& shot, const UiRect& r) {
    // One point decides: 5 pixels in from the left and 6 up from the bottom. For a button at {480,
    // 10, 50, 50} that is (485, 54).
    const uint32_t px = shot.At(static_cast<int>(r.x) + 5, static_cast<int>(r.y + r.h) - 6);
    const int cr = static_cast<int>(px >> 16), cg = static_cast<int>((px >> 8) & 0xff),
              cb = static_cast<int>(px & 0xff);
    // Each channel may be off by up to 3, so a red of 202 still passes for 199 and 203 does not.
    // The colours below follow the button's drawing and have to change with it.
    auto near = [&](int r0, int g0, int b0) {
        return std::abs(cr - r0) <= 3 && std::abs(cg - g0) <= 3 && std::abs(cb - b0) <= 3;
    };
    return near(199, 115, 41) || near(77, 77, 82);
}

TEST(GameScreenshot, EveryPanelsButtonsAreDrawnOverThePanel) {
    TestGame game(7, true, {}, true);
    SdlFrontEnd front;
    const auto png = std::filesystem::temp_directory_path() / "zarvik_sdl_buttons.png";
    struct Screen {
        const char* name;
        std::function<void()> show;
        std::vector<const char*> buttons;
    };
    // The order matters, as one game runs through all the entries: the intro is already up at the
    // start, the board entry puts it away, and the game-over panel then lies over that board.
    const std::vector<Screen> screens = {
        {"intro", [] {}, {"CloseIntroButton"}},
        {"board",
         [&] {
             if (GameObject* intro = game.world->FindByName("IntroPanel")) intro->SetActive(false);
             game.LoadBoard({"T.........", "..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", "..........", "....P....K"});
         },
         {"PauseButton", "TipsButton"}},
        {"game over",
         [&] {
             // The panel as its slide-in leaves it, over the board.
             if (GameObject* panel = game.world->FindByName("GameOverPanel")) panel->SetActive(true);
             if (GameObject* canvas = game.world->FindByName("GameOverCanvas")) canvas->SetActive(true);
         },
         {"RetryButton", "MainMenuButton"}},
    };
    for (const Screen& screen : screens) {
        screen.show();
        ASSERT_TRUE(front.Screenshot(*game.driver, 2, png.string())) << front.lastError();
        // The same file is written over for each screen, so it is read back before the next one is
        // drawn.
        const Pixels shot(png);
        ASSERT_TRUE(shot.ok()) << IMG_GetError();
        for (const char* name : screen.buttons) {
            GameObject* o = game.world->FindByName(name);
            // Checked before the colour, so that a button which is not shown at all is not
            // reported as covered by its panel.
            ASSERT_TRUE(o && o->activeInHierarchy()) << screen.name << ": " << name << " is not shown";
            EXPECT_TRUE(FaceShows(shot, o->GetComponent<Button>()->rect))
                << screen.name << ": " << name << " is hidden under the panel's picture";
        }
    }
}

// Every tutorial banner, as the system words it, stays inside its frame at both text sizes: no
// ink above the frame (over the hand) or below it.
TEST(GameScreenshot, EveryTutorialBannerFitsItsFrameAtEveryTextSize) {
    const char* banners[] = {
        "TAP - SLIDE - RELEASE to move Mr. Smith",
        "TAP here to DESELECT the card\n and return to WALK action\n or slide on board to USE the SELECTED weapon",
        "Mr. Smith will lose if he dies, if enemies catch him\n if stamina goes down to 0\n now go EXIT to play",
    };
    for (int large : {0, 1}) {
        TestGame game(7, false);
        game.prefs.SetInt("LargeText", large);
        game.gm()->ShowTutorial();
        game.Step(40);
        GameObject* label = game.world->FindByName("TutorialBanner");
        ASSERT_NE(label, nullptr);
        SdlFrontEnd front;
        const auto png = std::filesystem::temp_directory_path() / "zarvik_sdl_banner.png";
        for (const char* text : banners) {
            // The words go straight onto the label, so each banner is measured without playing the
            // tutorial through to it.
            label->GetComponent<TextLabel>()->text = text;
            ASSERT_TRUE(front.Screenshot(*game.driver, 1, png.string())) << front.lastError();
            const Pixels shot(png);
            ASSERT_TRUE(shot.ok()) << IMG_GetError();
            // Ink is a pixel with all three channels above 200; the dimmer blended edges of a
            // letter are not counted.
            auto white = [&](int x, int y) {
                const uint32_t px = shot.At(x, y);
                return (px >> 16) > 200 && ((px >> 8) & 0xff) > 200 && (px & 0xff) > 200;
            };
            int outside = 0, inside = 0;
            // The scan takes in 52 rows above the frame, 8 below it and 12 columns on either side,
            // so words running out sideways are caught too.
            for (int y = 790; y < 960; ++y)
                for (int x = 0; x < 540; ++x) {
                    const bool inFrame = y >= 842 && y < 952 && x >= 12 && x < 528;
                    if (white(x, y)) ++(inFrame ? inside : outside);
                }
            // Proves the words were drawn at all; a blank banner would also have no ink outside.
            EXPECT_GT(inside, 50) << text;
            EXPECT_EQ(outside, 0) << (large ? "large text: " : "") << text;
        }
    }
}

// An airship and its slogan pass under every piece of the board: a wall (or the exit) under the
// slogan is drawn the same as without it.
TEST(GameScreenshot, AnAirshipsSloganNeverCoversTheBoardsPieces) {
    TestGame game(7);
    game.LoadBoard({"..........", "..........", "....W.....", "..........", "..........", "..........", "..........",
                    "..........", "..........", "P........."});
    if (GameObject* menu = game.world->FindByName("Menu"))
        if (auto* a = menu->GetComponent<Animator>(); a && a->currentState() == "Shown") a->SetTrigger("MoveMenu");
    // The menu's slide is over before the first picture. Both pictures are then taken with 0
    // frames, so that the ship is what differs between them.
    game.Step(60);
    SdlFrontEnd front;
    auto pixelsOfTheWall = [&](const char* name) {
        const auto png = std::filesystem::temp_directory_path() / name;
        EXPECT_TRUE(front.Screenshot(*game.driver, 0, png.string())) << front.lastError();
        const Pixels shot(png);
        std::vector<uint32_t> px;
        EXPECT_TRUE(shot.ok()) << IMG_GetError();
        if (!shot.ok()) return px;  // none: the comparison below cannot pass on nothing
        // The W stands in column 4 of the third row from the top. World y counts up from the
        // bottom row, so that row is 9 - 2 = 7.
        const Vec2 c = game.world->camera.WorldToScreenPoint({4, 7, 0});
        for (int y = static_cast<int>(c.y) - 20; y < static_cast<int>(c.y) + 20; ++y)
            for (int x = static_cast<int>(c.x) - 20; x < static_cast<int>(c.x) + 20; ++x) px.push_back(shot.At(x, y));
        return px;
    };
    const auto before = pixelsOfTheWall("zarvik_sdl_airship_off.png");
    // In the wall's own column and 0.4 above its centre. Placed far from the wall, the ship would
    // leave the pictures equal and prove nothing.
    GameObject& ship = game.world->Instantiate(Templates().zeppelin, {4.0f, 7.4f, 0.0f});
    ship.GetComponent<TextLabel>()->text = "THE WALLS HAVE EARS";
    const auto after = pixelsOfTheWall("zarvik_sdl_airship_on.png");
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the airship or its slogan covers the wall";
}

// Every line of the tips board stays on its own row: at the smallest window and with large text a
// line that fits nowhere in its box would wrap onto the lines above and below it. Each line is
// fitted as the renderer fits it (its size shrunk down to the readable floor at the window's pixel
// scale) and measured at that size.
TEST(GameScreenshot, EveryTipLineFitsItsRowAtEveryWindowAndTextSize) {
    auto font = AssetPaths::FindFont();
    ASSERT_TRUE(font);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // A surface in memory stands in for the window. It is 540 by 960 at the largest scale tried
    // below, 2.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r) << SDL_GetError();
    {
        TestGame game(7);
        std::vector<const TextLabel*> lines;
        for (GameObject* o : game.world->Objects())
            if (o->name() == "TipLine") lines.push_back(o->GetComponent<TextLabel>());
        // A renamed TipLine object would leave the list empty and the loops below with nothing to
        // measure.
        ASSERT_GT(lines.size(), 20u);
        std::string error;
        for (float scale : {360.0f / 540.0f, 1.0f, 2.0f})
            for (float textScale : {1.0f, 1.25f}) {
                TextRenderer text;
                ASSERT_TRUE(text.Open(*font, error)) << error;
                text.AttachRenderer(r);
                // Set before FittedSize, whose readable floor depends on the renderer's pixel
                // scale.
                SDL_RenderSetScale(r, scale, scale);
                for (const TextLabel* l : lines) {
                    const float size = text.FittedSize(l->text, l->rect, l->fontSize * textScale);
                    // The fitted size is logical and the font is opened in window pixels: a fitted
                    // 30 at 360/540 opens at 20. The box's width is scaled alike below, 480
                    // becoming 320.
                    TTF_Font* f = TTF_OpenFont(font->string().c_str(), static_cast<int>(std::lround(size * scale)));
                    ASSERT_TRUE(f) << TTF_GetError();
                    int w = 0, h = 0;
                    TTF_SizeUTF8(f, l->text.c_str(), &w, &h);
                    TTF_CloseFont(f);
                    EXPECT_LE(static_cast<float>(w), l->rect.w * scale)
                        << "\"" << l->text << "\" wraps at " << scale << " pixels a logical pixel, text size x"
                        << textScale;
                }
                // Closed while the renderer and SDL_ttf are still up, since a font must not
                // outlive TTF_Quit.
                text.Close();
            }
    }
    // The renderer goes before the surface it draws on.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

}  // namespace
}  // namespace zarvik
