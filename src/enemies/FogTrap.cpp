/*
 * Strikes whoever stands on the trap's cell. Update looks there for an enemy, an ally and the
 * prisoner, and if the trap is not busy it stuns or wounds those it finds and sets the flag. The
 * flag holds until all three queries come back empty, so one visit is not struck again on each
 * update.
 */
#include "enemies/FogTrap.h"

#include "board/BoardManager.h"
#include "core/CellQuery.h"
#include "core/LabelCues.h"
#include "core/PrisonerBody.h"
#include "enemies/EnemyLocker.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace zarvik {

namespace {
void Stun(GameObject& who) {
    if (EnemyLocker* locker = who.GetComponent<EnemyLocker>()) {
        locker->Lock(2);
        // The label gets the locker's count as it stands after Lock, not the 2 passed in.
        if (LabelCues* l = Labels(who.world())) l->CharacterStunned(who, locker->lockedTurns);
    }
}
}  // namespace

void FogTrap::Start() {
    if (BoardManager* bm = BoardManager::In(world())) gameObject().SetParent(bm->boardContainer.handle());
}

void FogTrap::Bleed() {
    if (bloodEffect) world().Instantiate(bloodEffect, gameObject().position());
}

void FogTrap::Update() {
    Vec3 at = gameObject().position();
    GameObject* enemy = CellQueryAt(world(), at, enemyMask);
    GameObject* ally = CellQueryAt(world(), at, alliedMask);
    GameObject* prisoner = CellQueryAt(world(), at, playerMask);
    if (!busy) {
        if (enemy) {
            Bleed();
            Stun(*enemy);
            busy = true;
        }
        if (ally) {
            Bleed();
            Stun(*ally);
            busy = true;
        }
        if (prisoner) {
            Bleed();
            if (PrisonerBody* pc = prisoner->GetComponent<PrisonerBody>()) {
                pc->ReceiveAttackFromEnemy("fog trap");
            }
            busy = true;
        }
        if (!busy) return;
    }
    if (!enemy && !ally && !prisoner) busy = false;
}

}  // namespace zarvik
