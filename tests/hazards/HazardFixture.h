#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "core/Tags.h"
#include "hazards/BombExplosion.h"
#include "hazards/BombScript.h"
#include "hazards/MineScript.h"
#include "rules/RulesBoard.h"

namespace zarvik {

// The rules' own board on which bombs and mines are dropped by hand, as a thrower would, and
// handed their turns by the test.
class HazardTest : public ::testing::Test {
protected:
    RulesBoard g;

    static std::vector<std::string> EmptyRows() { return std::vector<std::string>(10, ".........."); }
    // A board of these rows, at `level` (what a kill scores on).
    void Load(const std::vector<std::string>& rows, int level = 1) {
        g.flow().level = level;
        g.Load(rows);
    }

    // A hazard resting on a cell without a throw: it is armed where it stands.
    GameObject& Drop(Objects kind, Cell c) { return g.world->Instantiate(g.kinds.Of(kind), c.ToWorld()); }
    ComponentRef<BombScript> DropBomb(Cell c) { return Drop(Objects::bomb, c).GetComponent<BombScript>(); }
    ComponentRef<MineScript> DropMine(Cell c) { return Drop(Objects::mine, c).GetComponent<MineScript>(); }

    // The cells of the blast cells on the board now.
    std::vector<Cell> BlastCells() const {
        std::vector<Cell> out;
        for (GameObject* o : g.world->Objects())
            if (o->GetComponent<BombExplosion>()) out.push_back(CellOf(o->position()));
        std::sort(out.begin(), out.end(), [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return out;
    }

    // The bomb's turn comes: it goes off, and its blast cells strike.
    void UntilFired(const ComponentRef<BombScript>& bomb) {
        ASSERT_TRUE(bomb);
        g.flow().Give(ObjectRef(bomb.handle()));
        ASSERT_TRUE(g.StepUntil([&] { return bomb && bomb->fired; }, 600)) << g.Map();
        g.Step();
    }

    size_t LogCount(const char* line) const { return g.services.log.Count(line); }
    int32_t Score() const { return g.flow().score; }
    int Kills() const { return g.medals().Deeds("zarvik.killer"); }
};

}  // namespace zarvik
