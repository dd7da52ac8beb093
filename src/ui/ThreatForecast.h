#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/CardKinds.h"
#include "core/Cell.h"
#include "enemies/TurnCharacter.h"
#include "platform/ComponentRef.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace zarvik {

class BoardManager;
class GameObject;
struct Template;

// What the enemies and allies would do on their next turn if an aimed action went ahead: their
// own decision code, run on a copy of the board in a world of its own (its own random stream and
// copy of the prisoner's state), with the action's outcome applied. The copy is made apart from
// the game's world, which stays the current one throughout, and kept from one forecast to the
// next: the characters' objects are made once per kind and placed anew, the rest of the board
// (walls, the monitor, hazards, cards) is copied again only when it changed.
class ThreatForecast {
public:
    // What one character may do on its next turn: one outcome for every way its draw may go.
    struct CharacterThreat {
        ObjectRef who;  // the character on the real board
        std::vector<TurnOutcome> outcomes;
    };

    ThreatForecast();
    ~ThreatForecast();
    ThreatForecast(const ThreatForecast&) = delete;
    ThreatForecast& operator=(const ThreatForecast&) = delete;

    // The forecast for `action` aimed at `target` on `game`'s board as it stands (nothing when
    // it has no prisoner). Leaves the game's world and its random stream as they were.
    std::vector<CharacterThreat> Forecast(World& game, CardSubject action, Cell target);

private:
    struct Character;  // one character of the copy, as this forecast plays it
    struct Made;       // a character's object in the copy, kept for the next forecasts
    // The characters of the real board, in turn order, with the action's outcome applied: the
    // struck character gone for a knife or a gun, stunned for the baton, turned for the syringe.
    bool ReadCharacters(World& game, const BoardManager& bm, CardSubject action, Cell target,
                        std::vector<Character>& out);
    void CopyObstacles(World& game);
    // An object of the copy made from `t` that this forecast has not placed yet.
    Made& Take(const Template& t);

    PrefStore prefs_;
    Services services_;
    World world_;  // apart: never the current one
    GameObject* prisoner_ = nullptr;
    // The board's other pieces as last copied, and what told their state then.
    const World* copiedFrom_ = nullptr;
    uint64_t obstaclesStamp_ = 0;
    std::vector<GameObject*> obstacles_;
    // Every character object made, by its template, in the order made.
    std::vector<std::unique_ptr<Made>> made_;
};

}  // namespace zarvik
