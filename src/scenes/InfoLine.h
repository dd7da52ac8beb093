#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/CardKinds.h"
#include "core/Cell.h"
#include "core/Singleton.h"
#include "enemies/TurnCharacter.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/ObjectHandle.h"
#include "platform/TextLabel.h"
#include "platform/Vec.h"

namespace zarvik {

class EnemyLocker;
class GameObject;

// The line under the board that tells a player what he is looking at, in this order: what a
// long press (or the resting mouse) points at (an enemy, an ally, a hazard, a card, the exit),
// the gesture hint, the selected card with its reach and cost. An enemy's or an ally's next turn
// is told from its own decision code, through the threat preview's forecast of the board as it
// stands; what a hazard or a card does is the game's own words for it.
class InfoLine : public Component, public Singleton<InfoLine> {
public:
    static constexpr float kLongPress = 0.5f;  // seconds a finger rests before it reads
    static constexpr float kSlop = 12.0f;      // logical pixels it may wander meanwhile
    static constexpr float kLinger = 2.5f;     // seconds the reading stays once the finger lifts

    ComponentRef<TextLabel> label;

    void Awake() override;
    void Update() override;

    const std::string& text() const { return text_; }
    // What the line says of the thing at a screen point (logical pixels); "" for nothing.
    static std::string Describe(World& w, Vec2 screen);
    // An enemy's or an ally's name and its next turn as its own decision code sees it now.
    static std::string DescribeCharacter(GameObject& o);
    // Its next turn from every way the forecast says it can go ("steps left or up, as chance
    // decides"), the prisoner on `prisoner`, the character on `own`.
    static std::string NextTurn(const std::vector<TurnOutcome>& outcomes, Cell prisoner, Cell own,
                                const EnemyLocker* locker);

private:
    std::optional<Vec2> Pointed();

    std::string text_;
    bool pressing_ = false;
    Vec2 pressAt_{};
    double pressTime_ = 0;
    float travel_ = 0;
    std::optional<Vec2> read_;  // the point a long press read
    double readUntil_ = -1;
    // The last description, kept while nothing it depends on changed.
    Vec2 describedAt_{-1, -1};
    uint64_t describedCycle_ = 0;
    uint64_t describedStamp_ = 0;
    int32_t describedTurn_ = -1;
    std::string described_;
    // The selected card's line, kept while the card shows the same.
    struct CardWords {
        CardSubject subject = CardSubject::nothing;
        int32_t reach = -1, cost = -1;
        friend bool operator==(const CardWords&, const CardWords&) = default;
    };
    CardWords cardWords_;
    std::string cardLine_;
};

}  // namespace zarvik
