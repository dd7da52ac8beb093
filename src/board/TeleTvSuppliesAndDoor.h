#pragma once
#include <string>

#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/LayerMask.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vec.h"

namespace zarvik {

// The exit monitor. While enemies remain it drops one random card each time the prisoner comes
// onto the cell in front of it (the cell below); once no enemy is left it is the exit door, and
// the prisoner coming to rest in front of it takes the game to the next level. The same monitor
// is moved from level to level.
class TeleTvSuppliesAndDoor : public Component {
public:
    // The one monitor of the board of `world`, or of the current world; or none.
    static TeleTvSuppliesAndDoor* In(const World& world) {
        return static_cast<TeleTvSuppliesAndDoor*>(RegisteredIn(world, &kKey));
    }
    static TeleTvSuppliesAndDoor* instance() { return static_cast<TeleTvSuppliesAndDoor*>(RegisteredInCurrent(&kKey)); }

    Vec2 positionToCheck{};  // the point in front of the monitor: (own x, own y - 1)
    LayerMask playerMask;
    bool busy = false;        // the prisoner's present visit in front has been served
    bool becomeDoor = false;  // the monitor is the exit door
    ObjectRef monitor;        // the screen part, hidden while it is a door
    ObjectRef frontMark;      // marks the cell in front while it is a door
    ComponentRef<SpriteRenderer> tvRenderer, title;
    std::string doorSp = "tv_door", exitSp = "caption_exit", suppliesSp = "caption_supplies", tvSp = "tv_monitor";

    void Awake() override;
    void Update() override;

    void ShowDoor();
    void GoNextLevel();

private:
    void KeepScreenWithMonitor();

    static constexpr char kKey = 0;  // its place among the world's registered components
};

}  // namespace zarvik
