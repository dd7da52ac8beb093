// Leaving through the door: the level's enemies removed by the test, the prisoner rests in
// front of the open door, and the next level is built with 50 more stamina.
#include <gtest/gtest.h>

#include "board/TeleTvSuppliesAndDoor.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/LevelVariables.h"
#include "harness/TestGame.h"
#include "platform/Button.h"
#include "player/PlayerController.h"

using namespace zarvik;

TEST(LevelChange, RestingInFrontOfTheOpenDoorBuildsTheNextLevelWithFiftyMoreStamina) {
    TestGame g(21);
    g.LoadBoard({
        "..........",
        "..........",
        "......T...",
        "..........",
        "..........",
        "..P.......",
        "..........",
        "........K.",
        "..........",
        "..........",
    });
    ASSERT_TRUE(g.UntilPlayerTurn());
    TeleTvSuppliesAndDoor* door = TeleTvSuppliesAndDoor::instance();
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->becomeDoor);
    for (GameObject* e : g.world->FindAllWithTag(Tags::Enemy)) g.world->Destroy(e->handle());
    g.Step(2);
    EXPECT_TRUE(door->becomeDoor);
    ASSERT_TRUE(g.UntilPlayerTurn());
    // Two moves: along row 4 under the door's column, then up to its front cell (6, 6).
    g.Swipe({2, 4}, {6, 4});
    ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    int staminaBefore = State().prisoner.stamina;
    GameObject* prisoner = g.player();
    g.Swipe({6, 4}, {6, 6});
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->level == 2; }, 600)) << g.Map();
    // The door takes him away as he comes to rest on its front cell, before that last cell of
    // the walk is charged.
    EXPECT_EQ(State().prisoner.stamina, staminaBefore - 1 + 50);
    EXPECT_EQ(g.player(), prisoner);  // the same prisoner, moved to the new level
    // Level 2's enemies: two knives, a bat and a gun.
    EXPECT_EQ(static_cast<int>(g.world->FindAllWithTag(Tags::Enemy).size()), LevelVariables::TotalEnemies());
    EXPECT_FALSE(door->becomeDoor);
}

namespace {
// The prisoner at (2, 4) walks up to the front of the exit at (2, 6) on an empty level.
void LeaveThroughTheDoor(TestGame& g, int level) {
    g.LoadBoard({
        "..........",
        "..........",
        "..........",
        "..T.......",
        "..........",
        "..P.......",
        "..........",
        "..........",
        "..........",
        "..........",
    }, level);
    ASSERT_TRUE(g.UntilPlayerTurn());
    g.Step(2);  // no enemy: the monitor becomes the door
    ASSERT_TRUE(TeleTvSuppliesAndDoor::instance()->becomeDoor);
    g.Swipe({2, 4}, {2, 5});
}
}  // namespace

TEST(LevelChange, TheEndOfLevelTenLoadsTheEndingWhoseRestartUnlocksTheEndlessMode) {
    TestGame g(33);
    g.prefs.SetInt("SavedGame", 1);
    LeaveThroughTheDoor(g, 10);
    ASSERT_TRUE(g.StepUntil([&] { return g.world->sceneName() == "LastScene"; }, 600)) << g.Map();
    EXPECT_EQ(g.prefs.GetInt("Infinite"), 1);  // the medal keeper counted the finished game
    // The ending's restart: no game to continue, the endless mode unlocked, back to the main scene.
    Button* restart = nullptr;
    ASSERT_TRUE(g.StepUntil([&] {
        GameObject* o = g.world->FindByName("RestartButton");
        restart = o ? o->GetComponent<Button>() : nullptr;
        return restart && restart->interactable && o->activeInHierarchy();
    }, 600));
    g.TapButton(*restart);
    g.Step();
    ASSERT_EQ(g.world->sceneName(), "MainScene");
    EXPECT_FALSE(g.prefs.HasKey("SavedGame"));
    EXPECT_EQ(g.prefs.GetInt("Infinite"), 1);
    g.Step();
    ASSERT_NE(g.gm(), nullptr);
    EXPECT_TRUE(g.gm()->INFINITE);
    EXPECT_FALSE(g.gm()->gameSavedToLoad);
    // The next game goes on past level 10.
    LeaveThroughTheDoor(g, 10);
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->level == 11; }, 600)) << g.Map();
    EXPECT_EQ(g.world->sceneName(), "MainScene");
    EXPECT_GE(LevelVariables::TotalEnemies(), 8);
}
