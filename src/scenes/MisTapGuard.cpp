#include "scenes/MisTapGuard.h"

#include "core/CellQuery.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Tags.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "scenes/GameQueries.h"
#include "ui/GameSettings.h"

namespace zarvik {

void MisTapGuard::Awake() {
    if (!RegisterSingleton(this)) return;
    ShowBanner(false);
}

bool MisTapGuard::enabled() const {
    return switch_.On(Prefs(world()));
}

std::string MisTapGuard::Danger() {
    return Danger(World::current());
}

std::string MisTapGuard::Danger(World& world) {
    // Only a plain walk is judged: a card's own effects are the player's business.
    if (!GameQueries::PlayerMayAim() || State(world).prisoner.ACTION != CardSubject::walk) return "";
    const Cell from = State(world).prisoner.playerStartPos;
    const Cell to = State(world).prisoner.actionPosition;
    if (from == to) return "";  // the release starts nothing
    GameObject* p = world.FindWithTag(Tags::Player);
    const PlayerController* pc = p ? p->GetComponent<PlayerController>() : nullptr;
    if (!pc) return "";

    // The walk pays a cell at a time and ends early on the first trap or mine.
    int32_t walked = 0;
    const Cell* stop = nullptr;
    std::vector<Cell> path = PlayerController::PathCells(from, to);
    for (const Cell& c : path) {
        ++walked;
        if (pc->StopsWalkOn(c)) {
            stop = &c;
            break;
        }
    }
    if (walked >= State(world).prisoner.stamina) return "stamina";
    if (stop && CellQuery(world, *stop, pc->mineLayer) && State(world).prisoner.lifes <= 1 &&
        !State(world).prisoner.shieldOn)
        return "mine";
    return "";
}

bool MisTapGuard::Filter(Input& input) {
    // A question outlives neither the switch nor the prisoner's chance to aim.
    if (state_ != Stage::Idle && (!enabled() || !GameQueries::PlayerMayAim())) Drop();
    if (!enabled() || input.touchCount == 0) return false;
    Touch& t = input.touches[0];
    switch (state_) {
        case Stage::Idle:
            if (t.phase != TouchPhase::Ended || Danger(world()).empty()) return false;
            held_ = t;
            state_ = Stage::Holding;
            ShowBanner(true);
            input.touchCount = 0;
            return true;
        case Stage::Holding:
            if (t.phase == TouchPhase::Began) {
                tapStart_ = t.position;
                state_ = Stage::Confirming;
            }
            input.touchCount = 0;
            return true;
        case Stage::Confirming:
            if (t.phase == TouchPhase::Moved && (t.position - tapStart_).SqrLength() > dragSlop * dragSlop) {
                // A drag, not a tap: a new gesture from where the finger came down.
                Drop();
                t.phase = TouchPhase::Began;
                t.position = tapStart_;
                return true;
            }
            if (t.phase == TouchPhase::Ended) {
                Drop();
                t = held_;
                return true;
            }
            if (t.phase == TouchPhase::Cancelled) state_ = Stage::Holding;
            if (t.phase == TouchPhase::Began) tapStart_ = t.position;  // the lift was never seen
            input.touchCount = 0;
            return true;
    }
    return false;
}

void MisTapGuard::FilterFrame(Input& input) {
    if (MisTapGuard* guard = instance()) guard->Filter(input);
}

void MisTapGuard::Drop() {
    state_ = Stage::Idle;
    ShowBanner(false);
}

void MisTapGuard::ShowBanner(bool on) {
    if (GameObject* b = banner.get()) b->SetActive(on);
}

}  // namespace zarvik
