#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BoardKinds.h"
#include "core/Cell.h"
#include "platform/LayerMask.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/headless/FrameDriver.h"
#include "rules/RulesDoubles.h"

namespace zarvik {

class BoardManager;

// The rules' own board for their tests, with nothing of the presentation: a world with the game's
// state, the board manager with the kinds' templates (the enemies', the traps', the bomb's and the
// mine's from their own folders, plain walls and oil stains), the prisoner as a body (a
// PrisonerDouble), and doubles of the flow, the sounds and the medals. Turns are handed out by the
// test (PlayTurn); every frame runs through the frame driver the game's runners use.
//
// Map legend (rows top first, row 0 of the board last): each kind's character in the kinds table
// (core/BoardKinds.h) that this board has a template of: . empty, W wall, T exit monitor, o oil,
// P prisoner, K knife,
// G gun, S shotgun, R rifle, B bomber, D doctor, V bat, M mine layer, X trap layer, A ally, m mine,
// b lit bomb, t trap, f fog trap.
class RulesBoard {
public:
    explicit RulesBoard(uint64_t seed = 7);
    ~RulesBoard();

    PrefStore prefs;
    Services services;
    std::unique_ptr<World> world;
    std::unique_ptr<FrameDriver> driver;
    // The templates the board builds from, and the effects they make.
    KindTemplates kinds;
    Template hitEffect, bloodEffect, placeEffect, gunExplosion, bombBlast;

    FlowDouble& flow() const { return *flow_; }
    SoundsDouble& sounds() const { return *sounds_; }
    MedalsDouble& medals() const { return *medals_; }
    BoardManager& board() const { return *board_; }
    // The prisoner of the last board placed, or none.
    PrisonerDouble* prisoner() const;

    // Places a board from rows (top row first); the prisoner is placed last.
    void Load(const std::vector<std::string>& rows);
    // Makes an object of a kind on a cell, as the board places it.
    GameObject& Place(Objects kind, Cell c);
    GameObject* At(Cell c, LayerMask mask) const;
    std::string Map() const;  // the board as rows, for failure messages

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until the condition holds (checked before each frame); false if it never did.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 3000);
    // Hands `o` the turn and steps until its turn is over or it is gone: the frames it held the
    // turn (1: it ended in its first), or -1 when it held it longer than `maxFrames`.
    int PlayTurn(GameObject* o, int maxFrames = 3000);

private:
    FlowDouble* flow_ = nullptr;
    SoundsDouble* sounds_ = nullptr;
    MedalsDouble* medals_ = nullptr;
    BoardManager* board_ = nullptr;
    ObjectRef prisoner_;
};

}  // namespace zarvik
