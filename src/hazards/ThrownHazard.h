#pragma once
#include "core/Cell.h"
#include "core/TurnTaker.h"
#include "platform/Template.h"
#include "platform/Vec.h"

namespace zarvik {

// What a bomb and a mine share: they are thrown onto a cell, fly there in a straight line over
// anything in the way, and then wait armed for their turns as characters of their own (resting
// between them). Both go under the board container when they start, so a new level clears them.
class ThrownHazard : public TurnTaker {
public:
    Vec3 positionToGo{};       // the landing cell, z = 0
    bool startLaunch = false;  // in flight
    bool bombReady = false;    // landed and armed
    bool fired = false;        // has exploded
    float speed = 8.0f;        // world units per second in flight
    Template explosion;        // created where it goes off

    // Sends it to a cell; the thrower has made it at its own position first.
    void LaunchBomb(Cell cell);

    void Start() override;

protected:
    // One frame of the flight: toward positionToGo by at most speed x the frame's duration,
    // armed once there. Flies every frame, its turn or not; at rest once landed.
    bool EveryFrame() override;
    // Creates the explosion template at a point, or nothing without one.
    GameObject* Explode(Vec3 at) const;
    int32_t MaxGrid() const;
};

}  // namespace zarvik
