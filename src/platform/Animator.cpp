/*
 * Runs a small state machine once per frame: due transitions are taken first, then the clip's time
 * advances and the events it passed are called. Triggers, bools and the current state feed a
 * cached answer to which transition is due, and a change to them must go through InputsChanged or
 * that answer goes stale. When nothing more can happen the animator stops its own updates, so
 * whatever gives it new work must also call Wake.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/World.h"

namespace zarvik {

// The first state added becomes the current one. The returned reference holds until the next
// AddState, which may move the vector's contents.
Animator::State& Animator::AddState(std::string name, float length, bool loop, std::string next) {
    states_.push_back(State{std::move(name), length, loop, std::move(next), {}});
    if (current_.empty()) current_ = states_.back().name;
    // The current name may have been entered before its state existed, so a cached "not found" has
    // to be looked up again.
    currentKnown_ = false;
    InputsChanged();
    Wake();
    return states_.back();
}

// The state must have been added already; for an unknown name the event is dropped without a word.
void Animator::AddEvent(const std::string& state, float time, std::string name, std::function<void()> call) {
    for (auto& s : states_)
        if (s.name == state) s.events.push_back(ClipEvent{time, std::move(name), std::move(call)});
    Wake();
}

void Animator::AddTriggerTransition(std::string from, std::string trigger, std::string to) {
    if (trigger.empty()) ++untriggeredTransitions_;  // taken like one on a bool that is never set
    transitions_.push_back(Transition{std::move(from), std::move(trigger), "", false, std::move(to)});
    // Growing the vector can move its elements, and due_ points into it, so the cached answer must
    // be dropped here.
    InputsChanged();
    Wake();
}

void Animator::AddBoolTransition(std::string from, std::string boolName, bool value, std::string to) {
    transitions_.push_back(Transition{std::move(from), "", std::move(boolName), value, std::move(to)});
    ++untriggeredTransitions_;
    InputsChanged();
    Wake();
}

// The trigger stays pending until a transition spends it or ResetTrigger removes it. Setting it
// twice before that leaves one pending trigger but adds two to its count.
void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
    ++triggerCounts_[name];
    InputsChanged();
    Wake();
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
    InputsChanged();
}

void Animator::SetBool(const std::string& name, bool value) {
    // Set to what it holds (the prisoner's body tells its aim every frame): nothing to take.
    auto [at, added] = bools_.try_emplace(name, value);
    if (!added && at->second == value) return;
    at->second = value;
    InputsChanged();
    Wake();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Play(const std::string& state) {
    Enter(state);
    Wake();
}

const Animator::State* Animator::Find(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// Caches an index rather than a pointer, so the answer survives the vector moving its states.
const Animator::State* Animator::Current() const {
    if (!currentKnown_) {
        const State* s = Find(current_);
        currentFound_ = s != nullptr;
        currentIndex_ = s ? static_cast<size_t>(s - states_.data()) : 0;
        currentKnown_ = true;
    }
    return currentFound_ ? &states_[currentIndex_] : nullptr;
}

// Entering the state it is already in restarts it from time 0. An unknown name is accepted:
// Current then gives null and Step does nothing until a transition or Play leads elsewhere.
void Animator::Enter(const std::string& name) {
    current_ = name;
    currentKnown_ = false;
    InputsChanged();
    stateTime_ = 0;
    freshState_ = true;
}

// A still pose or an unknown state reads as finished, 1.0. A clip of 2 s at 0.5 s gives 0.25.
float Animator::normalizedTime() const {
    const State* s = Current();
    if (!s || s->length <= 0) return 1.0f;
    return std::min(stateTime_ / s->length, s->loop ? 1e9f : 1.0f);
}

const Animator::Transition* Animator::DueTransition() const {
    // inputs_ starts at 1 and dueFor_ at 0, so the first question is worked out rather than
    // answered from the empty cache.
    if (dueFor_ == inputs_) return due_;
    dueFor_ = inputs_;
    due_ = nullptr;
    // With no trigger set only the transitions on a bool can be taken.
    if (triggers_.empty() && untriggeredTransitions_ == 0) return due_;
    // Transitions are tried in the order they were added, so the first match wins over later ones.
    for (const auto& t : transitions_) {
        if (!t.from.empty() && t.from != current_) continue;
        if (!t.trigger.empty()) {
            if (triggers_.count(t.trigger)) return due_ = &t;
            continue;
        }
        if (GetBool(t.boolName) != t.boolValue) continue;
        // Without this a bool left set would re-enter its own target every frame and hold the clip
        // at its start.
        if (t.to == current_) continue;  // a bool that already holds
        return due_ = &t;
    }
    return due_;
}

bool Animator::TakeTransition() {
    const Transition* t = DueTransition();
    if (!t) return false;
    if (!t->trigger.empty()) triggers_.erase(t->trigger);  // a trigger is spent by the transition it fires
    InputsChanged();
    Enter(std::string(t->to));
    return true;
}

bool Animator::TransitionDue() const {
    return DueTransition() != nullptr;
}

bool Animator::Resting() const {
    if (freshState_) return false;  // its events at time 0 are still to fire
    if (const State* s = Current()) {
        if (s->length > 0) {
            if (s->loop || stateTime_ < s->length || !s->next.empty()) return false;
        } else {
            // Time still runs in a pose of length 0, so an event at 0.3 s keeps it awake until its
            // time reaches 0.3.
            for (const ClipEvent& e : s->events)
                if (e.time > stateTime_) return false;
        }
    }
    return !TransitionDue();
}

bool Animator::FireEvents(const State& s, float from, float to, bool includeStart) {
    // The span leaves out its start and takes in its end, so an event exactly on a frame boundary
    // fires once: at 0.1 s it belongs to the step 0 to 0.1, not to 0.1 to 0.2. includeStart lets
    // an event at time 0 fire on entry.
    auto isDue = [&](const ClipEvent& e) {
        return (includeStart && e.time <= to && e.time >= from) || (e.time > from && e.time <= to);
    };
    if (std::none_of(s.events.begin(), s.events.end(), isDue)) return false;
    // Copy: an event may change this animator's state.
    std::vector<ClipEvent> due;
    for (auto& e : s.events)
        if (isDue(e)) due.push_back(e);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::string state = current_;
    for (auto& e : due) {
        // Once an event has moved the animator to another state, the rest of the old clip's events
        // are dropped.
        if (current_ != state) break;
        e.call();
    }
    return true;
}

void Animator::Update() {
    Step();
    // Asked after the step, so a trigger or bool set by an event in this frame keeps the updates
    // going.
    if (Resting()) SetUpdating(false);  // until it is given something to do
}

void Animator::Step() {
    // At most a few transitions per frame, so a chain of instant states cannot loop forever.
    for (int i = 0; i < 4 && TakeTransition(); ++i) {
    }
    const State* s = Current();
    if (!s) return;
    float dt = world().time().deltaTime * speed;
    float from = stateTime_;
    bool start = freshState_;
    // Cleared before the events run: one that enters another state sets the flag again, and that
    // state's events at time 0 still fire.
    freshState_ = false;
    float to = from + dt;
    if (s->length > 0 && to >= s->length) {
        if (s->loop) {
            FireEvents(*s, from, s->length, start);
            stateTime_ = to - s->length;
            freshState_ = false;
            return;
        }
        // An event that changed the state has already reset the time; going on would overwrite it
        // and enter the old clip's next state.
        if (FireEvents(*s, from, s->length, start) && current_ != s->name) return;
        stateTime_ = s->length;
        if (!s->next.empty()) Enter(s->next);
        return;
    }
    // Only an event can have changed the state.
    if (!FireEvents(*s, from, to, start) || current_ == s->name) stateTime_ = to;
}

}  // namespace zarvik
