/*
 * Hooks each double into the game state's outlets when it wakes, so that the rules' calls land in
 * its counters. The flow double also marks the prisoner as held.
 */
#include "rules/RulesDoubles.h"

#include "core/GameState.h"
#include "core/Tags.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

void FlowDouble::Awake() {
    State().outlets.flow.Fill(*this, *this);
    State().outlets.score.Fill(*this, *this);
}

void FlowDouble::HoldPlayerTurn(int32_t num) {
    // As the game controller does: the count replaces the last, and he shows held.
    holdPlayer = num;
    ++holds;
    if (GameObject* p = world().FindWithTag(Tags::Player))
        if (auto* body = p->GetComponent<PrisonerBody>()) body->LOCKED = true;
}

void FlowDouble::TurnOver() {
    ++turnsEnded;
    // Handing the turn to nobody is what lets PlayTurn stop waiting.
    HandTurn(ObjectRef());
}

void SoundsDouble::Awake() {
    State().outlets.sounds.Fill(*this, *this);
}

int SoundsDouble::Plays(const std::string& cue) const {
    // Looking up with find keeps a question from adding an entry; a cue never played gives 0.
    auto it = played.find(cue);
    return it == played.end() ? 0 : it->second;
}

void MedalsDouble::Awake() {
    State().outlets.medals.Fill(*this, *this);
}

int MedalsDouble::Deeds(const std::string& id) const {
    auto it = deeds.find(id);
    return it == deeds.end() ? 0 : it->second;
}

}  // namespace zarvik
