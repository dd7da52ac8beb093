/*
 * Applies one blast's damage to its cell in a single pass as the component starts, then shakes the
 * camera and schedules its own removal. Each kind of occupant is looked for through its own layer
 * mask and the checks do not exclude one another, so one blast can strike several kinds. An enemy
 * and an ally on the same cell bring two awards, 10 and then -100.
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

// Without a score keeper the points are dropped.
void Award(World& world, int32_t points) {
    if (ScoreKeeper* s = Score(world)) s->AddScore(points);
}
}  // namespace

void BombExplosion::Start() {
    World& w = world();
    const Vec3 c = gameObject().position();
    if (SoundCues* a = Sounds(world())) a->BombAudio();

    if (GameObject* enemy = CellQueryAt(world(), c, enemyLayer)) {
        CountMedal(world(), "zarvik.killer");
        Award(world(), 10);
        HitEffect();
        w.Destroy(enemy->handle());
    }
    // The effect shows for whatever the player mask finds, but the hit itself needs a PrisonerBody
    // on it.
    if (GameObject* player = CellQueryAt(world(), c, playerLayer, kNarrowRadius)) {
        HitEffect();
        if (PrisonerBody* pc = player->GetComponent<PrisonerBody>()) {
            pc->ReceiveAttackFromEnemy("bomb");
        }
    }
    if (GameObject* ally = CellQueryAt(world(), c, alliedLayer)) {
        Award(world(), -100);
        HitEffect();
        w.Destroy(ally->handle());
    }
    if (GameObject* mine = CellQueryAt(world(), c, minesLayer, kNarrowRadius)) w.Destroy(mine->handle());
    if (GameObject* wall = CellQueryAt(world(), c, wallLayer))
        if (!wall->GetComponent<TeleTvSuppliesAndDoor>()) w.Destroy(wall->handle());

    TiltCamera(world());
    w.Destroy(handle(), kRemoveDelay);
}

void BombExplosion::HitEffect() const {
    if (gunExplosion) world().Instantiate(gunExplosion, gameObject().position());
}

// Blasts that set the trigger before the animator's next step share one pending trigger, so they
// do not queue a shake each.
void BombExplosion::TiltCamera(const World& world) {
    if (GameObject* cam = world.FindByName("MainCamera"))
        if (Animator* a = cam->GetComponent<Animator>()) a->SetTrigger("Tilt");
}

}  // namespace zarvik
