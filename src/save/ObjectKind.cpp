#include "save/ObjectKind.h"

#include "core/BoardKinds.h"
#include "enemies/GunEnemyController.h"
#include "platform/GameObject.h"

namespace zarvik {

Objects KindOf(const GameObject& o) {
    for (const BoardKind& k : kBoardKinds) {
        if (k.code == Objects::empty || o.tag != k.tag || o.name() != k.name) continue;
        // The gun, shotgun and rifle share one controller and differ only in their reach; a reach
        // the save does not know is not a kind it can rebuild.
        if (auto* gun = o.GetComponent<GunEnemyController>(); gun && gun->attackDistance != k.reach)
            return Objects::empty;
        return k.code;
    }
    return Objects::empty;
}

}  // namespace zarvik
