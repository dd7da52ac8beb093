/*
 * Does all its work once, in Start: each kind of target has its own query on the blast's cell, so
 * one blast can strike an enemy, the prisoner and a wall together, but at most one object per
 * query. The blast object then stays briefly before it is removed.
 */
#include "hazards/BombExplosion.h"

#include "board/TeleTvSuppliesAndDoor.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/MedalCues.h"
#include "core/PrisonerBody.h"
#include "core/SoundCues.h"
#include "platform/Animator.h"
#include "platform/World.h"

namespace zarvik {

namespace {
constexpr float kRemoveDelay = 0.5f;
// The prisoner and mines are looked for more narrowly than the rest.
constexpr float kNarrowRadius = 0.1f;

void Award(int32_t points) {
    if (ScoreKeeper* s = Score()) s->AddScore(points);
}
}  // namespace

void BombExplosion::Start() {
    World& w = world();
    const Vec3 c = gameObject().position();
    if (SoundCues* a = Sounds()) a->BombAudio();

    if (GameObject* enemy = CellQueryAt(c, enemyLayer)) {
        CountMedal("zarvik.killer");
        Award(10);
        HitEffect();
        w.Destroy(enemy->handle());
    }
    if (GameObject* player = CellQueryAt(c, playerLayer, kNarrowRadius)) {
        HitEffect();
        if (PrisonerBody* pc = player->GetComponent<PrisonerBody>()) {
            pc->ReceiveAttackFromEnemy("bomb");
        }
    }
    if (GameObject* ally = CellQueryAt(c, alliedLayer)) {
        // ScoreManager adds the level to negative awards too, so on level 3 this costs 97 points.
        Award(-100);
        HitEffect();
        w.Destroy(ally->handle());
    }
    if (GameObject* mine = CellQueryAt(c, minesLayer, kNarrowRadius)) w.Destroy(mine->handle());
    // The exit monitor is told from an ordinary wall by its component, not by its layer.
    if (GameObject* wall = CellQueryAt(c, wallLayer))
        if (!wall->GetComponent<TeleTvSuppliesAndDoor>()) w.Destroy(wall->handle());

    TiltCamera();
    w.Destroy(handle(), kRemoveDelay);
}

void BombExplosion::HitEffect() const {
    if (gunExplosion) world().Instantiate(gunExplosion, gameObject().position());
}

void BombExplosion::TiltCamera() {
    // Being static, this has no component to ask for its world, so it uses the current one;
    // MineScript calls it without a blast at hand.
    if (GameObject* cam = World::current().FindByName("MainCamera"))
        if (Animator* a = cam->GetComponent<Animator>()) a->SetTrigger("Tilt");
}

}  // namespace zarvik
