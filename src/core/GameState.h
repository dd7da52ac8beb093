#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/CardKinds.h"
#include "core/Cell.h"
#include "core/Outlet.h"
#include "platform/ComponentRef.h"
#include "platform/WorldState.h"
#include "savefile/Objects.h"

namespace zarvik {

class CardController;
class World;
class GameFlow;
class HistoryCues;
class LabelCues;
class MedalCues;
class ScoreKeeper;
class SoundCues;
class StatsCues;

// The prisoner's game-wide state: what outlives his object (a level change, a restored board)
// and what the characters, the cards and the presentation read of him.
struct PrisonerState {
    int32_t lifes = 3;                       // lives left, at most 3
    int32_t stamina = 100;                   // 0 or less ends the game
    bool shieldOn = false;                   // the next hit is absorbed
    int32_t invisible = 0;                   // turn cycles of invisibility left
    CardSubject ACTION = CardSubject::walk;  // the action aimed or running
    bool STARTACTION = false;                // an action is running
    Cell playerStartPos{};                   // his cell when the current aim began
    Cell actionPosition{};                   // the target cell of the action
    Cell direction{};                        // zero while unset, else one of the four steps
    bool aiming = false;                     // a weapon aim is on screen
    bool shoot = false;                      // one muzzle flash is wanted
    bool singleActionMade = false;           // the running supply action has granted its benefit
    // For the run history: who dealt the last hit ("knife enemy", "rifle enemy", "fog trap",
    // "mine", "bomb"; as ReceiveAttackFromEnemy was told, "" before any), and how many
    // cards his actions have spent since the scene opened.
    std::string lastHitBy;
    int32_t cardsSpent = 0;
    ComponentRef<CardController> cardScript;  // the card whose action is aimed or run
};

// How many card pickups and how many enemies of each kind the next generated level gets, by
// kind (the level table's counts: the eye cards' is MAXEYE, the weapon cards' MAXWEAPON).
struct LevelVarsState {
    std::array<int32_t, kObjectsCount> count{};

    int32_t& operator[](Objects k) { return count[static_cast<size_t>(k)]; }
    int32_t operator[](Objects k) const { return count[static_cast<size_t>(k)]; }
};

// The medal keeper's counts of the prisoner's deeds over all games (each mirrored in the
// preference store) and the achievements they have reached.
struct MedalState {
    int32_t topgunner = 0, infinite = 0, gunner = 0, knifer = 0, brainwash = 0, general = 0, killer = 0, bomber = 0,
            miner = 0;
    // Set once their count reaches the achievement; cleared only with the scene.
    bool kniferB = false, bomberB = false, gunnerB = false, topgunnerB = false, minerB = false, brainB = false,
         killer50B = false, killer100B = false, infiniteB = false;
    bool generalB = false;  // all nine above
};

// Where the rules reach what the layers above them fill (core/Outlet.h): the game controller
// and the score keeper, the sounds, the medal keeper, the stats bar, the run history and the
// labels over the board.
struct Outlets {
    Outlet<GameFlow> flow;
    Outlet<ScoreKeeper> score;
    Outlet<SoundCues> sounds;
    Outlet<MedalCues> medals;
    Outlet<StatsCues> stats;
    Outlet<HistoryCues> history;
    Outlet<LabelCues> labels;
};

// The game's state in one place, owned by the World it plays in (a scene load starts it anew).
// The threat preview's scratch world carries a copy of its own, so nothing is shared between them.
struct GameState : WorldState {
    PrisonerState prisoner;
    LevelVarsState levelVars;
    MedalState medals;
    Outlets outlets;
};

// The state of a world (a component's own: `State(world())`), or of the current one.
GameState& State(World& world);
GameState& State();

}  // namespace zarvik
