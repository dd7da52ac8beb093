// A game saved, the app closed, launched again and continued: what comes back and what not.

#include <gtest/gtest.h>

#include <algorithm>

#include "SaveGameFixture.h"
#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/GameState.h"
#include "core/Tags.h"
#include "enemies/GunEnemyController.h"
#include "flow/ScoreManager.h"
#include "player/PlayerController.h"
#include "scenes/SceneTemplates.h"

namespace zarvik::testing {
namespace {

using SaveRoundTrip = SaveGameTest;

// Saves the game in play and checks the file: complete, the record just made, and readable by
// BinaryFormatter too.
SavedGameboard SaveAndCheck(SaveManager& saver, const fs::path& file) {
    // The optional from ReadRecord is empty when the file is missing or unreadable, which compares
    // unequal to the record, so that case fails here instead of crashing.
    saver.Save();
    EXPECT_EQ(saver.savedGameboard, ReadRecord(file)) << "the file does not hold the record";
    // An ASSERT or GTEST_SKIP inside this helper returns from the helper alone. Without mono or
    // the checker the rest of the test still runs, and it is reported as skipped unless something
    // fails.
    ExpectBinaryFormatterReads(file);
    // Returned by value, so the caller can still compare against it after Launch has destroyed
    // this SaveManager.
    return saver.savedGameboard;
}

Cell CellOfObject(const GameObject* o) {
    return CellOf(o->position());
}

TEST_F(SaveRoundTrip, EveryKindComesBackButTheLitBomb) {
    Launch();
    game().LoadBoard(kEveryKindBoard, 4);
    game().world->Instantiate(Templates().Of(Objects::bomb), Cell{6, 2}.ToWorld());
    // A gun enemy with reach 4 has no kind to be saved as, so its cell is written as empty and it
    // does not come back on continue.
    game()
        .board()
        ->PlaceAt(Templates().Of(Objects::gunEnemy), {6, 7})
        .GetComponent<GunEnemyController>()
        ->attackDistance = 4;
    // Each value differs from what a new prisoner gets (100, 3, no shield), so finding them after
    // the continue shows that they came from the file.
    State().prisoner.stamina = 57;
    State().prisoner.lifes = 2;
    State().prisoner.shieldOn = true;
    ScoreManager::instance()->score = 1234;
    // Hand slots 1 and 3 empty, no card selected.
    SavedGameboard hand;
    // Slots count from 0, so slots 0 and 2 are filled. The leading number of a SavedCard comes
    // back as effectBound: the 2 in slot 2 is checked at the end.
    hand.cards[0] = SavedCard{3, 5, static_cast<int32_t>(CardType::WeaponCard),
                              static_cast<int32_t>(CardSubject::gun)};
    hand.cards[2] = SavedCard{2, 4, static_cast<int32_t>(CardType::EyeCard),
                              static_cast<int32_t>(CardSubject::shovel)};
    game().hand()->LoadCards(hand);

    const SavedGameboard saved = SaveAndCheck(saver(), SaveFile());
    EXPECT_EQ(SavedGameKey(), 1);
    EXPECT_EQ(game().services.log.Count("GameSaved"), 1u);
    EXPECT_EQ(saved.characters[6][2], Objects::bomb);
    EXPECT_EQ(saved.characters[6][7], Objects::empty);
    EXPECT_EQ(saved.cards[0], hand.cards[0]);
    EXPECT_FALSE(saved.cards[1].has_value());
    EXPECT_EQ(saved.cards[2], hand.cards[2]);
    EXPECT_FALSE(saved.cards[3].has_value());
    EXPECT_FALSE(saved.actionCard.has_value());

    // The first game is destroyed before the second starts on the same directory. Pointers into
    // the old one are dead from here on; only copies such as `saved` and `hand` may still be used.
    Launch();
    Continue();
    EXPECT_TRUE(game().gm()->GAMESTART);
    EXPECT_FALSE(game().gm()->GAMEPAUSED);
    EXPECT_EQ(game().gm()->level, 4);
    EXPECT_EQ(ScoreManager::instance()->score, 1234);
    EXPECT_EQ(State().prisoner.stamina, 57);
    EXPECT_EQ(State().prisoner.lifes, 2);
    EXPECT_TRUE(State().prisoner.shieldOn);
    EXPECT_TRUE(game().world->FindAllWithTag(Tags::Bomb).empty()) << "a lit bomb is never rebuilt";
    CardBoardManager& h = *game().hand();
    EXPECT_FALSE(h.ACTIONCARD) << "no card was selected";
    // ASSERT rather than EXPECT, because both the subject and the bound are read through cards[2]
    // below.
    ASSERT_TRUE(h.cards[0] && h.cards[2]);
    EXPECT_FALSE(h.cards[1]);
    EXPECT_FALSE(h.cards[3]);
    EXPECT_EQ(h.cards[2]->subject, CardSubject::shovel);
    EXPECT_EQ(h.cards[2]->effectBound, 2);

    // The game as it now stands saves as it was saved, less the bomb.
    SavedGameboard expected = saved;
    // The bomb was written to the file but not rebuilt, so its cell is the one expected
    // difference. The gun at (6, 7) needs no such edit, since it was already saved as empty.
    expected.characters[6][2] = Objects::empty;
    EXPECT_EQ(ToCanonicalJson(saver().CreateSavedGameboard()), ToCanonicalJson(expected))
        << game().Map();
}

TEST_F(SaveRoundTrip, ARecordWithoutThePrisonerPlacesANewOne) {
    // He was between two cells when the game was saved.
    Launch();
    game().LoadBoard({
        "WWWWTWWWWW",
        "W........W",
        "W........W",
        "W........W",
        "W........W",
        "W........W",
        "W........W",
        "W......K.W",
        "W........W",
        "WWWWWWWWWW",
    });
    // These figures reach the file, yet the continued game must show 3 lives, 100 stamina and no
    // shield: a newly placed prisoner does not inherit them.
    State().prisoner.stamina = 40;
    State().prisoner.lifes = 1;
    State().prisoner.shieldOn = true;
    const SavedGameboard saved = SaveAndCheck(saver(), SaveFile());
    // Layers are indexed [x][y], so each element is a column. This confirms the precondition that
    // the record holds no prisoner; otherwise the continue would not exercise the placing of a new
    // one.
    for (const auto& column : saved.characters)
        EXPECT_EQ(std::count(column.begin(), column.end(), Objects::player), 0);

    Launch();
    Continue();
    GameObject* prisoner = game().player();
    ASSERT_NE(prisoner, nullptr);
    // The cell he gets is not fixed, so only its being inside the inner field is checked.
    EXPECT_TRUE(game().board()->InInnerField(CellOfObject(prisoner))) << game().Map();
    EXPECT_EQ(State().prisoner.lifes, 3);
    EXPECT_EQ(State().prisoner.stamina, 100);
    EXPECT_FALSE(State().prisoner.shieldOn);
    EXPECT_TRUE(game().gm()->GAMESTART);
}

TEST_F(SaveRoundTrip, ARecordWithoutTheMonitorPlacesANewOne) {
    Launch();
    // The top row is wall throughout, with no T, so no monitor goes into the record.
    game().LoadBoard({
        "WWWWWWWWWW",
        "W........W",
        "W........W",
        "W........W",
        "W...P....W",
        "W........W",
        "W........W",
        "W......K.W",
        "W........W",
        "WWWWWWWWWW",
    });
    const SavedGameboard saved = SaveAndCheck(saver(), SaveFile());

    Launch();
    Continue();
    ASSERT_NE(TeleTvSuppliesAndDoor::instance(), nullptr);
    // A second record of the continued game serves to locate the monitor: its world layer is
    // scanned for tvWall, and the same cell is then looked up in the first record.
    const SavedGameboard now = saver().CreateSavedGameboard();
    int monitors = 0;
    for (int x = 0; x < kSaveGrid; ++x)
        for (int y = 0; y < kSaveGrid; ++y)
            if (now.world[x][y] == Objects::tvWall) {
                ++monitors;
                EXPECT_EQ(saved.world[x][y], Objects::empty)
                    << "the new monitor stands on a free cell";
            }
    EXPECT_EQ(monitors, 1) << game().Map();
}

TEST_F(SaveRoundTrip, TheMonitorIsADoorOnTheFirstFrameOnlyWithoutEnemies) {
    // The two boards differ only in the row at y 2, so the knife enemy alone decides the outcome.
    struct Case {
        const char* name;
        const char* enemyRow;  // y 2
        bool door;
    };
    for (const Case& c :
         {Case{"no enemy", "W........W", true}, Case{"one knife", "W......K.W", false}}) {
        SCOPED_TRACE(c.name);
        // The directory is kept between passes, so the second case starts with the first case's
        // save present and must overwrite it. SaveAndCheck confirms that the file holds the new
        // board.
        Launch();
        game().LoadBoard({
            "WWWWTWWWWW",
            "W........W",
            "W........W",
            "W........W",
            "W...P....W",
            "W........W",
            "W........W",
            c.enemyRow,
            "W........W",
            "WWWWWWWWWW",
        });
        SaveAndCheck(saver(), SaveFile());
        Launch();
        Continue();
        ASSERT_NE(TeleTvSuppliesAndDoor::instance(), nullptr);
        // Exactly one step: the door state has to be settled on the first frame after the
        // continue, not some frames later.
        game().Step();
        EXPECT_EQ(TeleTvSuppliesAndDoor::instance()->becomeDoor, c.door);
    }
}

TEST_F(SaveRoundTrip, TheFirstCycleHoldsOnlyTheCharactersScannedBeforeThePrisoner) {
    // Scan order: x, then y. The knife at (3, 8) comes before the prisoner at (4, 5); the one
    // at (7, 2) after him.
    Launch();
    game().LoadBoard({
        "WWWWTWWWWW",
        "W..K.....W",
        "W........W",
        "W........W",
        "W...P....W",
        "W........W",
        "W........W",
        "W......K.W",
        "W........W",
        "WWWWWWWWWW",
    });
    SaveAndCheck(saver(), SaveFile());

    Launch();
    Continue();
    // References whose object is gone are skipped, and the cells are sorted by x, then y, so the
    // check covers who is in the cycle and not their order.
    auto cellsInCycle = [this] {
        std::vector<std::pair<int, int>> cells;
        for (const ObjectRef& r : game().gm()->characters)
            if (GameObject* o = r.get()) cells.emplace_back(CellOfObject(o).x, CellOfObject(o).y);
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    using Cells = std::vector<std::pair<int, int>>;
    // (7, 2) is missing although that knife is on the board, because the scan reaches x 7 only
    // after the prisoner at x 4.
    EXPECT_EQ(cellsInCycle(), (Cells{{3, 8}, {4, 5}}));

    // Once the prisoner has walked and the knife has had its turn, the next cycle holds all three.
    const uint64_t cycles = game().gm()->cyclesStarted;
    ASSERT_TRUE(game().UntilPlayerTurn(600)) << game().Map();
    // One cell to the right, onto a free cell, which uses up the prisoner's turn and lets the
    // cycle run on.
    game().Swipe({4, 5}, {5, 5});
    ASSERT_TRUE(game().StepUntil([&] { return game().gm()->cyclesStarted > cycles; }, 1200))
        << game().Map();
    // This counts the entries themselves, including any whose object is gone, unlike cellsInCycle.
    EXPECT_EQ(game().gm()->characters.size(), 3u) << game().Map();
}

}  // namespace
}  // namespace zarvik::testing
