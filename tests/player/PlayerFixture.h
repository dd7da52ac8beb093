#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CardKinds.h"
#include "core/Cell.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "harness/TestGame.h"
#include "player/PlayerController.h"
#include "scenes/SceneSettings.h"
#include "scenes/SceneTemplates.h"

namespace zarvik::testing {

// A 10 x 10 map with `row` as board row y (the rest empty), top row first as the harness reads it.
inline std::vector<std::string> Line(const std::string& row, int y = 4) {
    std::vector<std::string> rows(10, "..........");
    rows[static_cast<size_t>(9 - y)] = row;
    return rows;
}

// A 10 x 10 map with `column` as board column x, read from the bottom row (column[0] is y = 0).
inline std::vector<std::string> Column(const std::string& column, int x = 4) {
    std::vector<std::string> rows(10, "..........");
    for (size_t y = 0; y < column.size(); ++y) rows[9 - y][static_cast<size_t>(x)] = column[y];
    return rows;
}

// The real main scene with a board placed from a map and the prisoner on his turn.
class PlayerTest : public ::testing::Test {
protected:
    TestGame g{7};

    void Board(const std::vector<std::string>& rows) {
        g.LoadBoard(rows);
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
        // Let the arrival puff go, so effect counts see only what the action makes.
        g.StepSeconds(0.6);
        ASSERT_TRUE(g.PlayerMayAim());
    }

    PlayerController& pc() const { return *g.player()->GetComponent<PlayerController>(); }
    Cell PlayerCell() const { return CellOf(g.player()->position()); }
    int Score() const { return ScoreManager::instance()->score; }
    // What one AddScore(points) adds to the score: the points and the level's bonus.
    int Scored(int points) const { return points + g.gm()->level; }
    int Pref(const char* key) const { return g.prefs.HasKey(key) ? g.prefs.GetInt(key) : 0; }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* o : g.world->Objects())
            if (o->name() == name && !o->destroyRequested()) ++n;
        return n;
    }
    GameObject* EnemyAt(Cell c) const { return g.At(c, LayerSets::enemy); }
    GameObject* AllyAt(Cell c) const { return g.At(c, LayerSets::allied); }

    // Puts a card into the selected-card slot, as a restored hand would.
    CardController* GiveCard(CardSubject subject, int reach, int cost = 1) { return g.GiveCard(subject, reach, cost); }

    // Finger down on the prisoner and slid by `travel` cells over a few frames, still held.
    void Hold(Vec2 travel) {
        Vec2 from = PlayerCell().ToWorld2();
        g.TouchDown(from);
        for (int k = 1; k <= 3; ++k) g.TouchMove(from + travel * (static_cast<float>(k) / 3.0f));
    }
    // The whole gesture: held, then lifted where the finger is.
    void Gesture(Vec2 travel) {
        Vec2 from = PlayerCell().ToWorld2();
        Hold(travel);
        g.TouchUp(from + travel);
    }
    bool FinishAction() {
        return g.StepUntil([] { return !State().prisoner.STARTACTION; }, 2000);
    }
};

}  // namespace zarvik::testing
