#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/GameFlow.h"
#include "core/MedalCues.h"
#include "core/PrisonerBody.h"
#include "core/SoundCues.h"
#include "platform/Component.h"

namespace zarvik {

// What the rules reach upward, as doubles that keep what they were asked: the rules' tests link
// the rules alone.

// The game's flow: it hands the turn to whichever character a test names (nothing else hands it
// out: there is no turn cycle), and keeps the holds, turns ended and level changes it was asked
// for; it keeps the score too.
class FlowDouble : public Component, public GameFlow, public ScoreKeeper {
public:
    int32_t holdPlayer = 0;  // the last hold asked for (HoldPlayerTurn's count)
    int holds = 0, turnsEnded = 0, cyclesAsked = 0, levelsAsked = 0, startsAsked = 0;

    void Awake() override;
    // The turn goes to `o`, as the game controller's handout gives it.
    void Give(const ObjectRef& o) { HandTurn(o); }

    void HoldPlayerTurn(int32_t num) override;
    void PrepareTurnManager() override { ++cyclesAsked; }
    void GoNextLevel() override { ++levelsAsked; }
    void StartGame() override { ++startsAsked; }
    void AddScore(int32_t points) override { score += points + level; }

private:
    void TurnOver() override;
};

// The sounds: how many times each was asked for, by its cue's name ("KnifeAudio").
class SoundsDouble : public Component, public SoundCues {
public:
    std::map<std::string, int> played;
    int Plays(const std::string& cue) const;

    void Awake() override;
    void PlayMusic() override { ++played["PlayMusic"]; }
    void StopMusic() override { ++played["StopMusic"]; }
    void GunAudio() override { ++played["GunAudio"]; }
    void ShotGunAudio() override { ++played["ShotGunAudio"]; }
    void RifleAudio() override { ++played["RifleAudio"]; }
    void KnifeAudio() override { ++played["KnifeAudio"]; }
    void BatAudio() override { ++played["BatAudio"]; }
    void BombAudio() override { ++played["BombAudio"]; }
    void WalkAudio() override { ++played["WalkAudio"]; }
    void StopWalkAudio() override { ++played["StopWalkAudio"]; }
    void ReleaseAudio() override { ++played["ReleaseAudio"]; }
    void EyeBenefitAudio() override { ++played["EyeBenefitAudio"]; }
    void DamageAudio() override { ++played["DamageAudio"]; }
    void CardAudio() override { ++played["CardAudio"]; }
    void DoorAudio() override { ++played["DoorAudio"]; }
};

// The medal keeper: each medal's deeds, by its id ("zarvik.killer").
class MedalsDouble : public Component, public MedalCues {
public:
    std::map<std::string, int> deeds;
    int Deeds(const std::string& id) const;

    void Awake() override;
    void UpdateMedal(const std::string& id) override { ++deeds[id]; }
    void PostScore(int32_t) override {}
};

// The prisoner as the enemies and the hazards meet him: a body on his cell that keeps the hits
// it took and who dealt the last (what a hit costs him is his own rules', player/'s).
class PrisonerDouble : public Component, public PrisonerBody {
public:
    int hits = 0;
    std::string lastHitBy;

    void ReceiveAttackFromEnemy(const std::string& by) override {
        ++hits;
        lastHitBy = by;
    }
};

}  // namespace zarvik
