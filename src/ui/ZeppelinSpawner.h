#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/Vec.h"

namespace zarvik {

// Sends an airship with a banner across the sky once every `secToSpawn` seconds of play. The
// interval runs only while a game is played unpaused outside the tutorial; a pause or the end
// of a game drops the time gathered so far. Airships are looks only: their draws come from the
// cosmetic random stream and never shift the game's.
class ZeppelinSpawner : public Component {
  public:
    Template zeppelinTemplate;
    int32_t secToSpawn = 30;
    float xMin = 0;  // the two x positions an airship can appear at
    float xMax = 0;

    void Update() override;

    void StartTimer();
    void StopTimer();
    void UpdateTimer();
    void CheckTimerAndSpawn();

    bool timerOn() const { return timerOn_; }
    float elapsed() const { return time_; }
    Vec3 zeppelinPosition() const { return zeppelinPosition_; }

  private:
    float startTime_ = 0;
    float time_ = 0;
    bool timerOn_ = false;
    bool spawned_ = false;
    Vec3 zeppelinPosition_{};
};

}  // namespace zarvik
