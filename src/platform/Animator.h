#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace zarvik {

// An animation controller defined in code: bool and trigger parameters, states with a clip of a
// length, events at times in a clip that call named operations of the game, and transitions
// taken on a trigger, on a bool's value, or at the end of a clip. The renderer reads the current
// state and its normalised time; the game's logic is driven only by the clip events, in the
// same way with or without a window.
class Animator : public Component {
public:
    struct ClipEvent {
        float time = 0;  // seconds into the clip
        std::string name;
        std::function<void()> call;
    };
    struct State {
        std::string name;
        float length = 0;  // seconds; 0 = a still pose
        bool loop = false;
        std::string next;  // entered when a non-looping clip ends ("" = hold the last frame)
        std::vector<ClipEvent> events;
    };
    struct Transition {
        std::string from;  // "" = from any state
        std::string trigger;  // taken when this trigger is set...
        std::string boolName;  // ...or when this bool has `boolValue`
        bool boolValue = false;
        std::string to;
    };

    State& AddState(std::string name, float length = 0, bool loop = false, std::string next = "");
    void AddEvent(const std::string& state, float time, std::string name, std::function<void()> call);
    void AddTriggerTransition(std::string from, std::string trigger, std::string to);
    void AddBoolTransition(std::string from, std::string boolName, bool value, std::string to);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state);  // jumps to a state at its start

    const std::string& currentState() const { return current_; }
    // Seconds in the current state. A still pose, or a clip held on its last frame, stops
    // counting once nothing more can happen in it (no event ahead, no transition to take).
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;
    int triggerCount(const std::string& name) const;  // how often it was set, for tests

    float speed = 1.0f;  // the player's animation speed setting
    void Update() override;

private:
    const State* Find(const std::string& name) const;
    // The current state, found by name once per change of state (or of the list of states).
    const State* Current() const;
    void Enter(const std::string& name);
    void Step();  // one frame: transitions, the clip's time and its events
    bool TakeTransition();
    // The first transition that would be taken now, if any.
    const Transition* DueTransition() const;
    // Whether TakeTransition would take one now.
    bool TransitionDue() const;
    // Nothing can happen until a trigger, a bool, a state, an event or a transition is given:
    // a still pose (or a clip held on its last frame) with no event ahead and no transition due.
    bool Resting() const;
    void Wake() { SetUpdating(true); }
    // Fires the events due between the two times; false when none was.
    bool FireEvents(const State& s, float from, float to, bool includeStart);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> triggerCounts_;
    std::string current_;
    mutable size_t currentIndex_ = 0;
    mutable bool currentKnown_ = false;  // currentIndex_ (or its absence) is up to date
    mutable bool currentFound_ = false;
    size_t untriggeredTransitions_ = 0;  // transitions without a trigger: the others wait for one
    // What the due transition hangs on (the state, the triggers, the bools, the transitions)
    // moves on with every change of it; the answer is kept until then: a looping clip asks it
    // every frame, of the same state and parameters.
    uint64_t inputs_ = 1;
    mutable uint64_t dueFor_ = 0;
    mutable const Transition* due_ = nullptr;
    void InputsChanged() { ++inputs_; }
    float stateTime_ = 0;
    bool freshState_ = true;  // events at time 0 fire on the first step in a state
};

}  // namespace zarvik
