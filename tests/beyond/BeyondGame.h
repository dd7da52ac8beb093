#pragma once
// A real main scene with the threat preview, the run history and the mis-tap guard, and touches
// that go through the guard the way a front end passes them on.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CardKinds.h"
#include "flow/GameManager.h"
#include "harness/TestGame.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "scenes/MainScene.h"
#include "scenes/MisTapGuard.h"
#include "scenes/SceneParts.h"
#include "scenes/SceneSettings.h"
#include "scenes/SceneTemplates.h"
#include "ui/RunHistory.h"
#include "ui/ThreatPreview.h"

namespace zarvik {

class BeyondGame : public ::testing::Test {
protected:
    explicit BeyondGame(std::filesystem::path dataDir = {}) : g(7, true, std::move(dataDir)) {
        // Until the main scene builds this part itself.
        if (!ThreatPreview::instance()) {
            SceneRefs r = MainSceneRefs();
            BuildBeyondPart(*g.world, r);
        }
        g.Step();
    }

    // Places the board and waits for the prisoner's first turn.
    void Board(const std::vector<std::string>& rows) {
        g.LoadBoard(rows);
        ASSERT_TRUE(g.UntilPlayerTurn()) << g.Map();
    }
    Cell PlayerCell() const { return CellOf(g.player()->position()); }

    // Puts a card into the selected-card slot, as a restored hand would.
    CardController* GiveCard(CardSubject subject, int reach, int cost = 1) { return g.GiveCard(subject, reach, cost); }

    ThreatPreview& preview() { return *ThreatPreview::instance(); }
    MisTapGuard& guard() { return *MisTapGuard::instance(); }

    // One frame with this touch, filtered by the guard before the frame runs.
    void Touch(Vec2 world, TouchPhase phase) {
        Input& in = g.world->input;
        in.touchCount = 1;
        in.touches[0] = zarvik::Touch{phase, g.world->camera.WorldToScreenPoint({world.x, world.y, 0})};
        guard().Filter(in);
        g.driver->Frame();
    }
    // Finger down on the prisoner's cell and slid to `to`, not lifted.
    void Aim(Cell from, Cell to, int frames = 3) {
        Touch(TestGame::W(from), TouchPhase::Began);
        Vec2 a = TestGame::W(from), b = TestGame::W(to);
        for (int k = 1; k <= frames; ++k)
            Touch(a + (b - a) * (static_cast<float>(k) / static_cast<float>(frames)), TouchPhase::Moved);
    }
    void Release(Cell at) { Touch(TestGame::W(at), TouchPhase::Ended); }
    void Tap(Vec2 at) {
        Touch(at, TouchPhase::Began);
        Touch(at, TouchPhase::Ended);
    }

    TestGame g;
};

}  // namespace zarvik
