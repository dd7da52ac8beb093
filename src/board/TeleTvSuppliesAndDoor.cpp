#include "board/TeleTvSuppliesAndDoor.h"

#include "board/BoardManager.h"
#include "core/CellQuery.h"
#include "core/GameFlow.h"
#include "core/Tags.h"
#include "platform/World.h"

namespace zarvik {

namespace {
void Show(const ComponentRef<SpriteRenderer>& r, const std::string& sprite) {
    if (SpriteRenderer* s = r.get()) s->sprite = sprite;
}
}  // namespace

void TeleTvSuppliesAndDoor::Awake() {
    // A monitor already on its way out (replaced in this very frame) gives way to the new one;
    // any other live monitor keeps the place and this copy goes.
    auto* live = static_cast<TeleTvSuppliesAndDoor*>(world().Registered(&kKey));
    if (live && live != this && !live->gameObject().destroyRequested()) {
        world().Destroy(handle());
        return;
    }
    world().Register(&kKey, *this);
    KeepScreenWithMonitor();
}

void TeleTvSuppliesAndDoor::Update() {
    GameFlow* gm = Flow(world());
    if (gm && gm->GAMESTART && !gm->SHOWTUTORIAL && !world().FindWithTag(Tags::Enemy)) ShowDoor();

    KeepScreenWithMonitor();
    Vec3 own = gameObject().position();
    positionToCheck = {own.x, own.y - 1.0f};
    Vec3 front{positionToCheck.x, positionToCheck.y, 0.0f};

    if (!busy) {
        if (GameObject* p = CellQueryAt(world(), front, playerMask)) {
            if (becomeDoor) {
                // The door waits until he has come to rest on the cell centre.
                if ((p->position().xy() - positionToCheck).SqrLength() < 1e-10f) {
                    busy = true;
                    GoNextLevel();
                }
            } else {
                busy = true;
                if (BoardManager* bm = BoardManager::In(world())) bm->SpawnSupplieCard();
            }
        }
    }
    if (busy && !CellQueryAt(world(), front, playerMask)) busy = false;
}

void TeleTvSuppliesAndDoor::ShowDoor() {
    if (GameObject* m = monitor.get()) m->SetActive(false);
    if (GameObject* f = frontMark.get(); f && !f->activeSelf()) f->SetActive(true);
    Show(title, exitSp);
    Show(tvRenderer, doorSp);
    becomeDoor = true;
}

void TeleTvSuppliesAndDoor::GoNextLevel() {
    becomeDoor = false;
    if (GameFlow* gm = Flow(world())) gm->GoNextLevel();
    if (GameObject* m = monitor.get()) m->SetActive(true);
    if (GameObject* f = frontMark.get()) f->SetActive(false);
    Show(title, suppliesSp);
    Show(tvRenderer, tvSp);
    KeepScreenWithMonitor();
}

// Parenting does not carry children, so the screen is lined up with the monitor after a move.
void TeleTvSuppliesAndDoor::KeepScreenWithMonitor() {
    if (GameObject* m = monitor.get()) m->SetPosition(gameObject().position());
    if (GameObject* f = frontMark.get()) f->SetPosition(gameObject().position() - Vec3{0, 1, 0});
}

}  // namespace zarvik
