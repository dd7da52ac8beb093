#pragma once
#include <string>

#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/Input.h"
#include "ui/GameSettings.h"

namespace zarvik {

// Asks before a release that would plainly cost the run: a walk whose path spends the last
// stamina, or a walk that stops on a mine with the last life and no shield. The game's rules do
// not change; the question comes before the touch reaches them.
//
// The frame driver calls Filter on the frame's input before every World::Step (FilterFrame). When the frame's touch
// is the end of such a gesture, the touch is held back (the frame sees none) and the banner
// "Tap again to confirm" shows. The next tap anywhere (finger down and up, in scripts simply the
// next `tap`) delivers the held release in place of its own end, and the walk starts. A finger
// that drags instead drops the question: the drag goes on as a new gesture. Nothing waits
// across a change of turn: if the prisoner may no longer aim, the held release is dropped.
//
// Switched by the preference "MisTapGuard" (default on; read through GameSettings).
class MisTapGuard : public Component, public Singleton<MisTapGuard> {
public:
    static constexpr const char* kPrefKey = GameSettings::kMisTapGuardKey;

    ObjectRef banner;        // "MisTapBanner": shown while a release waits
    float dragSlop = 16.0f;  // logical pixels a confirming tap may wander before it is a drag

    // True when it changed the frame's touch (held it back, or delivered the held release).
    bool Filter(Input& input);
    // A frame driver's filter: the live scene's guard, if it has one, filters the frame.
    static void FilterFrame(Input& input);

    bool enabled() const;
    bool holding() const { return state_ != Stage::Idle; }
    // Why releasing now would cost the run: "stamina", "mine", or "" when it would not.
    static std::string Danger(World& world);
    static std::string Danger();  // the current world's

    void Awake() override;

private:
    enum class Stage { Idle, Holding, Confirming };
    void Drop();
    void ShowBanner(bool on);

    Stage state_ = Stage::Idle;
    Touch held_{};
    Vec2 tapStart_{};
    mutable CachedSwitch switch_{GameSettings::Switch::MisTapGuard};  // asked every frame
};

}  // namespace zarvik
