#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "harness/TestGame.h"
#include "hazards/BombExplosion.h"
#include "hazards/BombScript.h"
#include "hazards/MineScript.h"
#include "player/PlayerController.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

// A running board on which bombs and mines are dropped by hand, as a thrower would.
class HazardTest : public ::testing::Test {
protected:
    TestGame g;

    static std::vector<std::string> EmptyRows() { return std::vector<std::string>(10, ".........."); }

    // A hazard resting on a cell without a throw: it is armed where it stands.
    GameObject& Drop(const Template& t, Cell c) { return g.world->Instantiate(t, c.ToWorld()); }
    ComponentRef<BombScript> DropBomb(Cell c) {
        return Drop(Templates().Of(Objects::bomb), c).GetComponent<BombScript>();
    }
    ComponentRef<MineScript> DropMine(Cell c) {
        return Drop(Templates().Of(Objects::mine), c).GetComponent<MineScript>();
    }

    // The cells of the blast cells on the board now.
    std::vector<Cell> BlastCells() const {
        std::vector<Cell> out;
        for (GameObject* o : g.world->Objects())
            if (o->GetComponent<BombExplosion>()) out.push_back(CellOf(o->position()));
        std::sort(out.begin(), out.end(), [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return out;
    }

    // Steps until the bomb has gone off and its blast cells have struck.
    void UntilFired(const ComponentRef<BombScript>& bomb) {
        ASSERT_TRUE(g.StepUntil([&] { return bomb && bomb->fired; }, 600)) << g.Map();
        g.Step();
    }

    // The prisoner ends his turn, as every action of his does.
    void PassPlayerTurn() {
        ASSERT_TRUE(g.UntilPlayerTurn(600)) << g.Map();
        g.EndPlayerTurn();
    }

    size_t LogCount(const char* line) const { return g.services.log.Count(line); }
    int32_t Score() const { return ScoreManager::instance()->score; }
};

}  // namespace zarvik
