#include "bot/BoardView.h"

#include "board/TeleTvSuppliesAndDoor.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CellQuery.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "enemies/EnemyLocker.h"
#include "platform/World.h"
#include "save/ObjectKind.h"

namespace zarvik {

namespace {

// The floor's layers, the dangerous things first: a card or oil under a mine must not hide the mine.
const LayerMask kFloorOrder[] = {
    LayerMask{Layers::Mine}, LayerMask{Layers::FogTrap}, LayerMask{Layers::Trap},
    LayerMask{Layers::Wall}, LayerMask{Layers::Oil},     LayerMask{Layers::Card},
};
const LayerMask kPeople{Layers::Player, Layers::Enemy, Layers::Allied};
const LayerMask kBombs{Layers::Bomb};

// Everything a cell query of the view's layers meets at the cell, in creation order: the
// earliest of a layer in this list is what a cell query of that layer answers.
struct CellContents {
    std::vector<GameObject*> all;
    GameObject* First(LayerMask m) const {
        for (GameObject* o : all)
            if (m.Contains(o->layer)) return o;
        return nullptr;
    }
};

LayerMask ViewedLayers() {
    LayerMask m = kPeople | kBombs;
    for (LayerMask f : kFloorOrder) m = m | f;
    return m;
}

// The test boards' legend; an open door is an 'O'.
char MapChar(Objects o, bool doorOpen) {
    return o == Objects::tvWall && doorOpen ? 'O' : Kind(o).legend;
}

}  // namespace

BoardView BoardView::Read() {
    BoardView v;
    static const LayerMask viewed = ViewedLayers();
    World& world = World::current();
    CellContents here;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            // One look at the cell answers the character, floor and bomb queries at once.
            here.all = world.OverlapCircleAll(Cell{x, y}.ToWorld2(), kCellQueryRadius, viewed);
            if (GameObject* o = here.First(kPeople)) {
                v.character[x][y] = KindOf(*o);
                if (auto* lock = o->GetComponent<EnemyLocker>()) v.stunned[x][y] = lock->lockedTurns > 0;
            }
            for (LayerMask m : kFloorOrder)
                if (GameObject* o = here.First(m)) {
                    v.floor[x][y] = KindOf(*o);
                    break;
                }
            v.bomb[x][y] = here.First(kBombs) != nullptr;
        }
    if (GameObject* p = World::current().FindWithTag(Tags::Player)) v.prisoner = CellOf(p->position());
    if (TeleTvSuppliesAndDoor* tv = TeleTvSuppliesAndDoor::In(world)) {
        v.monitor = CellOf(tv->gameObject().position());
        v.doorOpen = tv->becomeDoor;
    }
    v.lifes = State(world).prisoner.lifes;
    v.stamina = State(world).prisoner.stamina;
    v.shield = State(world).prisoner.shieldOn;
    v.invisible = State(world).prisoner.invisible;
    if (CardBoardManager* h = CardBoardManager::In(world)) {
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

std::string BoardView::Map() const {
    std::string out;
    for (int y = kBoardSize - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSize; ++x) {
            Objects o = character[x][y] != Objects::empty ? character[x][y] : floor[x][y];
            out += bomb[x][y] && character[x][y] == Objects::empty ? 'b' : MapChar(o, doorOpen);
        }
        out += '\n';
    }
    return out;
}

int BoardView::EnemyCount() const {
    int n = 0;
    for (auto& col : character)
        for (Objects o : col) n += IsEnemy(o);
    return n;
}

const BoardView::HandCard* BoardView::Selected() const {
    for (const HandCard& h : hand)
        if (h.slot == 5) return &h;
    return nullptr;
}

}  // namespace zarvik
