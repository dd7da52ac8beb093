#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "harness/TestGame.h"
#include "flow/GameManager.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace zarvik {
namespace {

// The real main scene drawn offscreen: every picture it shows has art.
std::vector<std::string> MissingPictures(const DebugLog& log) {
    std::vector<std::string> missing;
    for (auto& l : log.lines())
        if (l.find("has no pixel art") != std::string::npos || l.find("sprite skipped") != std::string::npos)
            missing.push_back(l);
    return missing;
}

TEST(GameScreenshot, MenuAndABoardFullOfEveryKindDrawWithoutPlaceholders) {
    TestGame game(7);
    SdlFrontEnd front;
    auto png = std::filesystem::temp_directory_path() / "zarvik_sdl_game_menu.png";
    ASSERT_TRUE(front.Screenshot(*game.world, 30, png.string())) << front.lastError();
    EXPECT_TRUE(std::filesystem::file_size(png) > 1000);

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
    // The intro shows over the board until it is closed; look past it.
    if (GameObject* intro = game.world->FindByName("IntroPanel")) intro->SetActive(false);
    // And past the menu, slid away as a start does.
    if (GameObject* menu = game.world->FindByName("Menu"))
        if (auto* a = menu->GetComponent<Animator>(); a && a->currentState() == "Shown") a->SetTrigger("MoveMenu");
    png = std::filesystem::temp_directory_path() / "zarvik_sdl_game_board.png";
    ASSERT_TRUE(front.Screenshot(*game.world, 60, png.string())) << front.lastError();
    for (auto& m : MissingPictures(game.services.log)) ADD_FAILURE() << m;
}

TEST(GameWindow, TheRealSceneStartsAGameFromATapInTheWindowLoop) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestGame game(7);
    GameObject* start = game.world->FindByName("StartButtonL");
    ASSERT_TRUE(start);
    const UiRect r = start->GetComponent<Button>()->rect;
    SdlOptions o;
    o.maxFrames = 90;
    o.onFrame = [&](World& w, uint64_t frame) {
        // The bot's finger: down on the start button, up a few frames later.
        if (frame == 10 || frame == 14) {
            w.input.touchCount = 1;
            w.input.touches[0] = {frame == 10 ? TouchPhase::Began : TouchPhase::Ended, {r.cx(), r.cy()}};
        }
    };
    SdlFrontEnd front;
    ASSERT_EQ(front.Run(*game.world, o), 0) << front.lastError();
    ASSERT_TRUE(game.gm());
    EXPECT_TRUE(game.gm()->GAMESTART);
    for (auto& m : MissingPictures(game.services.log)) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace zarvik
