// Leaving through the door: the level's enemies removed by the test, the prisoner rests in
// front of the open door, and the next level is built with 50 more stamina.
#include <gtest/gtest.h>

#include "board/TeleTvSuppliesAndDoor.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/LevelVariables.h"
#include "harness/TestGame.h"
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
    int staminaBefore = PlayerController::stamina;
    GameObject* prisoner = g.player();
    g.Swipe({6, 4}, {6, 6});
    ASSERT_TRUE(g.StepUntil([&] { return g.gm()->level == 2; }, 600)) << g.Map();
    // The door takes him away as he comes to rest on its front cell, before that last cell of
    // the walk is charged.
    EXPECT_EQ(PlayerController::stamina, staminaBefore - 1 + 50);
    EXPECT_EQ(g.player(), prisoner);  // the same prisoner, moved to the new level
    // Level 2's enemies: two knives, a bat and a gun.
    EXPECT_EQ(static_cast<int>(g.world->FindAllWithTag(Tags::Enemy).size()), LevelVariables::TotalEnemies());
    EXPECT_FALSE(door->becomeDoor);
}
