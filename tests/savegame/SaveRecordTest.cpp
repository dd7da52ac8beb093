// What a save records of the board in play: one kind per cell and layer, the prisoner, the
// score and the level.

#include <gtest/gtest.h>

#include "SaveGameFixture.h"
#include "board/BoardManager.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "enemies/GunEnemyController.h"
#include "flow/ScoreManager.h"
#include "player/PlayerController.h"
#include "save/ObjectKind.h"
#include "scenes/SceneTemplates.h"

namespace zarvik::testing {
namespace {

// The layer and the kind each map character is saved as.
struct MapKind {
    char c;
    bool character;  // recorded in `characters`, else in `world`
    Objects kind;
};
constexpr MapKind kMapKinds[] = {
    {'W', false, Objects::wall},       {'T', false, Objects::tvWall},
    {'P', true, Objects::player},      {'K', true, Objects::knifeEnemy},
    {'G', true, Objects::gunEnemy},    {'S', true, Objects::shotGunEnemy},
    {'R', true, Objects::rifleEnemy},  {'B', true, Objects::bomberEnemy},
    {'D', true, Objects::doctorEnemy}, {'V', true, Objects::batEnemy},
    {'M', true, Objects::minesEnemy},  {'X', true, Objects::trapEnemy},
    {'A', true, Objects::allied},      {'m', false, Objects::mine},
    {'t', false, Objects::trap},       {'f', false, Objects::fogTrap},
    {'o', false, Objects::oilStain},   {'w', false, Objects::weaponCard},
    {'e', false, Objects::eyecard},
};

// The record's two layers as the map says they should be.
SavedGameboard LayersOf(const std::vector<std::string>& rows) {
    SavedGameboard r;
    const int top = static_cast<int>(rows.size()) - 1;
    for (int row = 0; row <= top; ++row) {
        for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
            const int y = top - row;
            for (const MapKind& k : kMapKinds) {
                if (k.c != rows[row][x]) continue;
                (k.character ? r.characters : r.world)[x][y] = k.kind;
            }
        }
    }
    return r;
}

std::string Layer(const SavedLayer& layer) {
    std::string out;
    for (int y = kSaveGrid - 1; y >= 0; --y) {
        for (int x = 0; x < kSaveGrid; ++x)
            out += std::to_string(static_cast<int>(layer[x][y])) + " ";
        out += "\n";
    }
    return out;
}

using SaveRecord = SaveGameTest;

TEST_F(SaveRecord, EveryKindIsRecordedInItsLayer) {
    Launch();
    game().LoadBoard(kEveryKindBoard, 6);
    State().prisoner.stamina = 57;
    State().prisoner.lifes = 2;
    State().prisoner.shieldOn = true;
    ScoreManager::instance()->score = 1234;

    const SavedGameboard record = saver().CreateSavedGameboard();
    const SavedGameboard expected = LayersOf(kEveryKindBoard);
    EXPECT_EQ(Layer(record.characters), Layer(expected.characters)) << game().Map();
    EXPECT_EQ(Layer(record.world), Layer(expected.world)) << game().Map();
    EXPECT_EQ(record.level, 6);
    EXPECT_EQ(record.stamina, 57);
    EXPECT_EQ(record.lifes, 2);
    EXPECT_TRUE(record.shield);
    EXPECT_EQ(record.points, 1234);
    for (const auto& card : record.cards) EXPECT_FALSE(card.has_value());
    EXPECT_FALSE(record.actionCard.has_value());
}

TEST_F(SaveRecord, OddObjectsOnTheBoard) {
    Launch();
    game().LoadBoard(kEveryKindBoard);
    World& w = *game().world;
    BoardManager& bm = *game().board();
    // A lit bomb lying on (6, 2) counts with the characters.
    w.Instantiate(Templates().Of(Objects::bomb), Cell{6, 2}.ToWorld());
    // A gun of a reach the save knows no kind for.
    GameObject& odd = bm.PlaceAt(Templates().Of(Objects::gunEnemy), {6, 7});
    odd.GetComponent<GunEnemyController>()->attackDistance = 4;
    // A trap laid on the oil stain at (8, 2): one object per layer and cell is kept.
    bm.PlaceAt(Templates().Of(Objects::trap), {8, 2}, false);
    // Something of no saved kind in the wall layer.
    GameObject& marker = w.CreateObject("Marker", Cell{3, 7}.ToWorld());
    marker.layer = Layers::Wall;
    marker.collider = Collider::Box({0.9f, 0.9f}, false);

    const SavedGameboard record = saver().CreateSavedGameboard();
    EXPECT_EQ(record.characters[6][2], Objects::bomb);
    EXPECT_EQ(KindOf(odd), Objects::empty);
    EXPECT_EQ(record.characters[6][7], Objects::empty);
    EXPECT_TRUE(record.world[8][2] == Objects::oilStain || record.world[8][2] == Objects::trap)
        << ObjectsName(record.world[8][2]);
    EXPECT_EQ(record.world[3][7], Objects::empty);
    EXPECT_EQ(record.characters[3][7], Objects::empty);
}

TEST_F(SaveRecord, WithoutADataDirectoryTheRecordStaysInMemory) {
    game_ = std::make_unique<TestGame>(1, true);
    game().LoadBoard(kEveryKindBoard, 3);
    saver().Save();
    EXPECT_EQ(saver().savedGameboard.level, 3);
    EXPECT_EQ(saver().savedGameboard.characters[4][5], Objects::player);
    EXPECT_EQ(SavedGameKey(), -1) << "no file was written, so there is nothing to continue";
    EXPECT_FALSE(game().services.log.Contains("GameSaved"));
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace zarvik::testing
