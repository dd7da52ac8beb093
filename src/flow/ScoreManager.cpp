#include "flow/ScoreManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/Globals.h"
#include "core/MedalCues.h"
#include "flow/GameManager.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"

namespace zarvik {

namespace {
// The records: the best score and the best level reached.
const PrefKeys::Owner kPrefKeys{{"BestScore", 0, 0, INT32_MAX}, {"BestLevel", 0, 0, INT32_MAX}};
}  // namespace

namespace {
// Reads a record, or creates it with 0 on a first launch.
int32_t LoadRecord(PrefStore& prefs, const char* key) {
    if (prefs.HasKey(key)) return prefs.GetInt(key);
    prefs.SetInt(key, 0);
    return 0;
}

void Show(const ComponentRef<TextLabel>& label, int32_t value) {
    if (TextLabel* l = label.get()) l->ShowNumber(value);
}
}  // namespace

void ScoreManager::Awake() {
    if (!RegisterSingleton(this)) return;
    State(world()).outlets.score.Fill(*this, *this);
    bestScore = LoadRecord(Prefs(world()), "BestScore");
    bestLevel = LoadRecord(Prefs(world()), "BestLevel");
}

void ScoreManager::AddScore(int32_t points) {
    const GameManager* gm = GameManager::In(world());
    // The sum stops at the ends of the score's range rather than wrapping round.
    const int64_t sum = int64_t{score} + points + (gm ? gm->level : 0);
    score = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (bestScore < score) {
        bestScore = score;
        Prefs(world()).SetInt("BestScore", bestScore);
    }
    if (MedalCues* m = MedalKeeper(world())) m->PostScore(score);
}

void ScoreManager::Update() {
    if (const GameManager* gm = GameManager::In(world()); gm && gm->level > bestLevel) {
        bestLevel = gm->level;
        Prefs(world()).SetInt("BestLevel", bestLevel);
    }
    Show(bestLevelText, bestLevel);
    Show(bestScoreText, bestScore);
}

}  // namespace zarvik
