#pragma once
// A real main scene and the questions the board tests ask of it: objects by tag (switched off
// ones included), the monitor, the log lines of an incomplete board, and turn passing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/TeleTvSuppliesAndDoor.h"
#include "core/Cell.h"
#include "core/Globals.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/LevelVariables.h"
#include "harness/TestGame.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

inline Cell CellOfObject(const GameObject* o) { return CellOf(o->position()); }

class BoardTest : public ::testing::Test {
protected:
    explicit BoardTest(uint64_t seed = 3, bool tutorialDone = true) : g(seed, tutorialDone) {}

    TestGame g;

    World& world() { return *g.world; }
    BoardManager& bm() { return *g.board(); }
    GameManager& gm() { return *g.gm(); }

    // Every object with the tag that outlives this frame, whether switched on or off.
    std::vector<GameObject*> Tagged(const char* tag) {
        std::vector<GameObject*> out;
        for (GameObject* o : world().Objects())
            if (o->tag == tag && !o->destroyRequested()) out.push_back(o);
        return out;
    }
    std::vector<GameObject*> Walls() {
        std::vector<GameObject*> out;
        for (GameObject* o : Tagged(Tags::Wall))
            if (!o->GetComponent<TeleTvSuppliesAndDoor>()) out.push_back(o);
        return out;
    }
    std::vector<GameObject*> Monitors() {
        std::vector<GameObject*> out;
        for (GameObject* o : Tagged(Tags::Wall))
            if (o->GetComponent<TeleTvSuppliesAndDoor>()) out.push_back(o);
        return out;
    }
    TeleTvSuppliesAndDoor* Monitor() {
        GameObject* tv = bm().tvWallExit.get();
        return tv ? tv->GetComponent<TeleTvSuppliesAndDoor>() : nullptr;
    }
    size_t IncompleteLines() {
        size_t n = 0;
        for (const std::string& l : g.services.log.lines())
            if (l.rfind("Board incomplete:", 0) == 0) ++n;
        return n;
    }

    // Steps frames, ending each of the prisoner's turns at once.
    void PassTurns(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (g.PlayerMayAim()) g.EndPlayerTurn();
            g.Step();
        }
    }

    // A board of 10 rows with these objects (map characters of the harness) on their cells.
    struct Put {
        char c;
        Cell at;
    };
    void Load(std::initializer_list<Put> puts, int level = 1) {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (const Put& p : puts) rows[static_cast<size_t>(9 - p.at.y)][static_cast<size_t>(p.at.x)] = p.c;
        g.LoadBoard(rows, level);
    }

    // A new game's board at a level of the table, built straight away (no frame stepped).
    void BuildLevel(int level) {
        gm().level = level;
        LevelVariables::GenerateLevelVars(level);
        bm().BuildBoardAndStart();
    }
};

}  // namespace zarvik
