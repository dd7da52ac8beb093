#include "bot/BoardView.h"

#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CellQuery.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "player/PlayerController.h"
#include "save/ObjectKind.h"

namespace zarvik {

BoardView BoardView::Read() {
    BoardView v;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            if (GameObject* o = CellQuery({x, y}, LayerSets::characters)) v.character[x][y] = KindOf(*o);
            if (GameObject* o = CellQuery({x, y}, LayerSets::world)) v.floor[x][y] = KindOf(*o);
        }
    if (GameObject* p = World::current().FindWithTag(Tags::Player)) v.prisoner = CellOf(p->position());
    if (TeleTvSuppliesAndDoor* tv = TeleTvSuppliesAndDoor::instance()) {
        v.monitor = CellOf(tv->gameObject().position());
        v.doorOpen = tv->becomeDoor;
    }
    v.lifes = PlayerController::lifes;
    v.stamina = PlayerController::stamina;
    v.shield = PlayerController::shieldOn;
    v.invisible = PlayerController::invisible;
    if (CardBoardManager* h = CardBoardManager::instance()) {
        bool freeSlot = false;
        for (size_t i = 0; i < h->cards.size(); ++i) {
            CardController* c = h->cards[i].get();
            if (!c) {
                freeSlot = true;
                continue;
            }
            v.hand.push_back({static_cast<int>(i), c->type, c->subject, c->effectBound, c->staminaNumber});
        }
        CardController* a = h->ACTIONCARD.get();
        if (a) v.hand.push_back({5, a->type, a->subject, a->effectBound, a->staminaNumber});
        v.handHasRoom = freeSlot || !a;
        v.canDeselect = freeSlot;
    }
    return v;
}

int BoardView::EnemyCount() const {
    int n = 0;
    for (auto& col : character)
        for (Objects o : col) n += IsEnemy(o);
    return n;
}

}  // namespace zarvik
