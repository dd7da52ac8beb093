#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CardKinds.h"
#include "core/Cell.h"
#include "platform/LayerMask.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"

namespace zarvik {

class CardController;
class GameManager;
class BoardManager;
class CardBoardManager;
class Button;

// A real main scene for tests: a seeded game source, the scene built by the game's own builder,
// boards placed from ASCII rows, every frame run by the frame driver the game's runners use, and
// touches delivered by world point through the same input path a finger uses.
//
// Map legend (rows top first, row 0 of the board last): each kind's character in the kinds
// table (core/BoardKinds.h): . empty, W wall, T exit monitor, P prisoner, K knife, G gun,
// S shotgun, R rifle, B bomber, D doctor, V bat, M mine layer, X trap layer, A ally, m mine,
// t trap, f fog trap, o oil, w weapon card, e eye card, b lit bomb.
class TestGame {
public:
    // A test game begins past the intro of a first launch (it covers the menu and takes its taps)
    // unless `intro` asks for it.
    explicit TestGame(uint64_t seed = 1, bool tutorialDone = true, std::filesystem::path dataDir = {},
                      bool intro = false);
    ~TestGame();

    PrefStore prefs;
    std::unique_ptr<LocalGamesService> games;
    Services services;
    std::unique_ptr<World> world;
    // Runs every frame the harness steps: a test may set its source or filter, or add checks.
    std::unique_ptr<FrameDriver> driver;

    GameManager* gm() const;
    BoardManager* board() const;
    CardBoardManager* hand() const;
    GameObject* player() const;

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until the condition holds (checked before each frame); false if it never did.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000);
    // Steps until the prisoner holds the turn and may aim.
    bool UntilPlayerTurn(int maxFrames = 10000);
    bool PlayerMayAim() const;
    // Ends the prisoner's action as every action of his does, and steps the frame whose step ends
    // his turn.
    void EndPlayerTurn();

    // Places a board from rows (top row first) on the running scene and sets the game running
    // at `level`. The prisoner is created last, so his first turn cycle holds everyone.
    void LoadBoard(const std::vector<std::string>& rows, int level = 1);
    GameObject* At(Cell c, LayerMask mask) const;
    // Puts a card at rest in hand slot `slot` (0..3), or in the selected-card slot (5), as a
    // restored hand holds it.
    CardController* GiveCard(CardSubject subject, int reach, int cost = 1, int slot = 5);
    std::string Map() const;  // the board as rows, for failure messages

    // Touches, by world point. Each call covers one frame (it steps).
    void TouchDown(Vec2 p);
    void TouchMove(Vec2 p);
    void TouchUp(Vec2 p);
    void TouchCancel(Vec2 p);
    // Finger down at the first point, through each further point over `framesPerLeg` frames,
    // lifted (or cancelled) at the last.
    void Drag(const std::vector<Vec2>& points, int framesPerLeg = 3, bool cancel = false);
    void Swipe(Cell from, Cell to, int framesPerLeg = 3);
    void Tap(Vec2 p);
    void TapSlot(int slot);  // a hand slot 0..3, or 5 for the selected-card slot
    void TapButton(const Button& b);

    static Vec2 W(Cell c) { return c.ToWorld2(); }

private:
    void Touch(Vec2 worldPoint, int phase);
};

}  // namespace zarvik
