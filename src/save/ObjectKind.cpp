#include "save/ObjectKind.h"

#include <string>

#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardController.h"
#include "core/Tags.h"
#include "enemies/BatEnemyController.h"
#include "enemies/BomberEnemy.h"
#include "enemies/DoctorEnemy.h"
#include "enemies/GunEnemyController.h"
#include "enemies/KnifeEnemyController.h"
#include "enemies/MinesEnemy.h"
#include "enemies/TrapEnemy.h"
#include "platform/GameObject.h"

namespace zarvik {

namespace {

// The gun, shotgun and rifle share one controller and differ only in their reach; a reach the
// save does not know is not a kind it can rebuild.
Objects GunKind(const GunEnemyController& gun) {
    switch (gun.attackDistance) {
        case 2:
            return Objects::gunEnemy;
        case 3:
            return Objects::shotGunEnemy;
        case 5:
            return Objects::rifleEnemy;
        default:
            return Objects::empty;
    }
}

// First match wins, in this order: an enemy carrying two controllers counts as the first.
Objects EnemyKind(const GameObject& o) {
    if (o.GetComponent<DoctorEnemy>()) return Objects::doctorEnemy;
    if (o.GetComponent<BomberEnemy>()) return Objects::bomberEnemy;
    if (o.GetComponent<TrapEnemy>()) return Objects::trapEnemy;
    if (o.GetComponent<MinesEnemy>()) return Objects::minesEnemy;
    if (auto* gun = o.GetComponent<GunEnemyController>()) return GunKind(*gun);
    if (o.GetComponent<KnifeEnemyController>()) return Objects::knifeEnemy;
    if (o.GetComponent<BatEnemyController>()) return Objects::batEnemy;
    return Objects::empty;
}

}  // namespace

Objects KindOf(const GameObject& o) {
    const std::string& tag = o.tag;
    if (tag == Tags::Player) return Objects::player;
    if (tag == Tags::Allied) return Objects::allied;
    if (tag == Tags::Bomb) return Objects::bomb;
    if (tag == Tags::Mine) return Objects::mine;
    if (tag == Tags::Trap) return Objects::trap;
    if (tag == Tags::FogTrap) return Objects::fogTrap;
    if (tag == Tags::OilStain) return Objects::oilStain;
    if (tag == Tags::Wall)
        return o.GetComponent<TeleTvSuppliesAndDoor>() ? Objects::tvWall : Objects::wall;
    if (tag == Tags::Card) {
        auto* card = o.GetComponent<CardController>();
        return card && card->type == CardType::EyeCard ? Objects::eyecard : Objects::weaponCard;
    }
    if (tag == Tags::Enemy) return EnemyKind(o);
    return Objects::empty;
}

}  // namespace zarvik
