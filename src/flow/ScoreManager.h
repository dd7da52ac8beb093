#pragma once
#include <cstdint>

#include "core/GameFlow.h"
#include "core/Singleton.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/TextLabel.h"

namespace zarvik {

// The score of the game in progress and the two records kept across launches, the best score
// ("BestScore") and the best level reached ("BestLevel"). Every award carries the current level
// as a bonus, a new best is stored at once, and every new total goes to the leaderboard.
// The score of the game in progress is its ScoreKeeper's `score`.
class ScoreManager : public Component, public Singleton<ScoreManager>, public ScoreKeeper {
public:
    int32_t bestScore = 0;                                 // best score ever
    int32_t bestLevel = 0;                                 // highest level ever reached
    ComponentRef<TextLabel> bestLevelText, bestScoreText;  // the menu's record labels, may be none

    void Awake() override;
    void Update() override;  // the best level, the record labels

    // Adds `points` plus the current level (negative awards too); the sum stops at the ends of
    // the 32-bit range instead of wrapping round.
    void AddScore(int32_t points) override;
};

}  // namespace zarvik
