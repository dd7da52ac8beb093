#include <algorithm>

#include "board/BoardFixture.h"
#include "board/WallSpriteControl.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

// The first frame of a level removes every pair of walls touching at a corner; straight runs,
// the monitor and the board's outer colliders are spared.
struct PruneCase {
    const char* name;
    std::vector<Cell> walls;
    std::vector<Cell> gone;
    Cell monitor{-1, -1};
};

class WallPruneTest : public BoardTest, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(WallPruneTest, FirstFrameRemovesCornerContacts) {
    const PruneCase& pc = GetParam();
    std::vector<std::string> rows(10, std::string(10, '.'));
    auto put = [&](Cell c, char ch) { rows[static_cast<size_t>(9 - c.y)][static_cast<size_t>(c.x)] = ch; };
    for (Cell c : pc.walls) put(c, 'W');
    if (pc.monitor.x >= 0) put(pc.monitor, 'T');
    put({9, 5}, 'K');  // an enemy keeps the monitor a monitor
    g.LoadBoard(rows);
    g.Step();
    for (Cell c : pc.walls) {
        bool expectGone = std::find(pc.gone.begin(), pc.gone.end(), c) != pc.gone.end();
        EXPECT_EQ(g.At(c, LayerSets::wall) == nullptr, expectGone) << "wall " << c.ToString() << "\n" << g.Map();
        // The grid keeps the entry, which reads as empty once the wall is gone.
        EXPECT_EQ(bm().board.Empty(c), expectGone);
    }
    if (pc.monitor.x >= 0) {
        EXPECT_NE(g.At(pc.monitor, LayerSets::wall), nullptr);
    }
    // Nothing more goes in later frames.
    size_t standing = Walls().size();
    g.Step(5);
    EXPECT_EQ(Walls().size(), standing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallPruneTest,
    ::testing::Values(PruneCase{"Diagonal", {{2, 2}, {3, 3}}, {{2, 2}, {3, 3}}},
                      PruneCase{"RowRun", {{2, 2}, {3, 2}, {4, 2}}, {}},
                      PruneCase{"ColumnRun", {{7, 1}, {7, 2}, {7, 3}}, {}},
                      PruneCase{"NextToTheMonitor", {{5, 4}}, {}, {6, 5}},
                      PruneCase{"LShapeLosesItsEnds", {{2, 2}, {3, 2}, {3, 3}}, {{2, 2}, {3, 3}}},
                      PruneCase{"Block", {{6, 6}, {7, 6}, {6, 7}, {7, 7}}, {{6, 6}, {7, 6}, {6, 7}, {7, 7}}},
                      PruneCase{"BoardCornersAndEdges", {{0, 0}, {9, 9}, {0, 5}, {9, 0}}, {}}),
    [](const auto& c) { return std::string(c.param.name); });

// Walls look for corner contacts again whenever a wall comes, goes or moves, however long the
// board stood still before.
TEST_F(BoardTest, AWallArrivingAtACornerLaterStillGoesWithItsNeighbour) {
    Load({{'W', {2, 2}}, {'W', {3, 2}}, {'K', {9, 4}}});
    g.Step(5);
    ASSERT_EQ(Walls().size(), 2u);

    bm().PlaceAt(Templates().Of(Objects::wall), {4, 3});  // touches (3, 2) at a corner
    g.Step();
    EXPECT_EQ(g.At({4, 3}, LayerSets::wall), nullptr) << g.Map();
    EXPECT_EQ(g.At({3, 2}, LayerSets::wall), nullptr) << g.Map();
    EXPECT_NE(g.At({2, 2}, LayerSets::wall), nullptr) << g.Map();

    // A wall moved next to another at a corner is seen there too.
    GameObject* left = g.At({2, 2}, LayerSets::wall);
    ASSERT_NE(left, nullptr);
    bm().PlaceAt(Templates().Of(Objects::wall), {6, 6});
    g.Step(3);
    left->SetPosition({5, 5, 0});
    g.Step();
    EXPECT_EQ(g.At({5, 5}, LayerSets::wall), nullptr) << g.Map();
    EXPECT_EQ(g.At({6, 6}, LayerSets::wall), nullptr) << g.Map();
}

TEST_F(BoardTest, WallPicturesFollowTheirNeighbours) {
    Load({{'W', {2, 4}}, {'W', {2, 5}}, {'W', {6, 0}}, {'W', {8, 8}}, {'W', {8, 9}}, {'T', {4, 6}}, {'W', {4, 7}},
          {'K', {9, 4}}});
    g.Step();
    auto pictures = [&](Cell c) {
        GameObject* w = g.At(c, LayerSets::wall);
        if (!w) return std::string("none");
        auto* ctl = w->GetComponent<WallSpriteControl>();
        return w->GetComponent<SpriteRenderer>()->sprite + "/" + ctl->upWallRenderer->sprite;
    };
    EXPECT_EQ(pictures({2, 5}), "wall_black/wall_top_single");  // a wall below
    EXPECT_EQ(pictures({2, 4}), "wall/wall_top_single");        // open floor below
    EXPECT_EQ(pictures({6, 0}), "wall_black/wall_top_single");  // the bottom row
    EXPECT_EQ(pictures({8, 8}), "wall/wall_top_single");
    EXPECT_EQ(pictures({8, 9}), "wall_black/wall_top_full");    // the top row
    EXPECT_EQ(pictures({4, 7}), "wall_black/wall_top_single");  // the monitor counts as a wall below

    // A wall that goes stops counting as one for the wall above.
    world().Destroy(g.At({2, 4}, LayerSets::wall)->handle());
    g.Step(2);
    EXPECT_EQ(pictures({2, 5}), "wall/wall_top_single");

    // Nor one that goes while switched off (no query sees it then), nor one the board grid
    // forgets while nothing else on the board changes.
    GameObject* under = g.At({8, 8}, LayerSets::wall);
    under->SetActive(false);
    g.Step(2);
    EXPECT_EQ(pictures({8, 9}), "wall_black/wall_top_full");
    world().Destroy(under->handle());
    g.Step(2);
    EXPECT_EQ(pictures({8, 9}), "wall/wall_top_full");
    bm().board.Set({4, 6}, nullptr);
    g.Step();
    EXPECT_EQ(pictures({4, 7}), "wall/wall_top_single");
}

}  // namespace zarvik
