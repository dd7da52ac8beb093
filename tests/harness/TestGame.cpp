/*
 * Builds a playable main scene without a screen and drives it frame by frame for tests. The
 * constructor readies preferences and services, loads the scene and runs one frame, after which a
 * test lays out a board, hands out cards, sends touches and reads the result back as text. Time
 * moves only through the frame driver: the waiting helpers come down to Step, and each touch runs
 * one frame of its own. Managers are looked up through their singletons at each call, so no
 * pointer to them is held between frames.
 */
#include "harness/TestGame.h"

#include <map>

#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/BoardConstants.h"
#include "core/BoardKinds.h"
#include "core/CellQuery.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "player/PlayerController.h"
#include "scenes/GameQueries.h"
#include "scenes/MainScene.h"
#include "scenes/SceneSettings.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

namespace {
// The map legend is the kinds table's.
const BoardKind* KindOfChar(char c) {
    // The empty kind is passed over, so '.' gives null here just as an unknown character does;
    // LoadBoard has to skip blanks before it asks.
    for (const BoardKind& k : kBoardKinds)
        if (k.code != Objects::empty && k.legend == c) return &k;
    return nullptr;
}

// Tag and name must both match a kind; an object that fits none shows as '?', so it still stands
// out in a printed map.
char CharOf(const GameObject& o) {
    for (const BoardKind& k : kBoardKinds)
        if (k.code != Objects::empty && k.tag == o.tag && k.name == o.name()) return k.legend;
    return '?';
}
}  // namespace

// The preference flags are set before the scene loads, so its objects find them from their first
// frame. With an empty `dataDir` the store is a default one, otherwise it is prefs.txt in that
// directory.
TestGame::TestGame(uint64_t seed, bool tutorialDone, std::filesystem::path dataDir, bool intro)
    : prefs(dataDir.empty() ? PrefStore() : PrefStore(dataDir / "prefs.txt", false)),
      games(std::make_unique<LocalGamesService>(dataDir)),
      services(prefs, seed) {
    services.dataDir = dataDir;
    services.ReportTo(*games);
    services.seedUsed = seed;
    if (tutorialDone) prefs.SetInt("TutorialDone", 1);
    if (!intro) prefs.SetInt("Intro", 1);
    world = std::make_unique<World>(services);
    RegisterScenes(*world);
    world->LoadSceneNow("MainScene");
    driver = std::make_unique<FrameDriver>(*world);
    // One frame so every manager has started (the game controller's first step clears its turn list).
    Step();
}

// The driver was built on the world and the world on the services, so they go in that order, while
// the services, preferences and games members are still alive.
TestGame::~TestGame() {
    driver.reset();
    world.reset();
}

GameManager* TestGame::gm() const { return GameManager::instance(); }
BoardManager* TestGame::board() const { return BoardManager::instance(); }
CardBoardManager* TestGame::hand() const { return CardBoardManager::instance(); }
GameObject* TestGame::player() const { return world->FindWithTag(Tags::Player); }

// Subjects from `cam` upward use the eye card template, lower ones the weapon card. Slot 5 fills
// ACTIONCARD, another value indexes the hand arrays directly with no range check, so it must be a
// real hand slot.
CardController* TestGame::GiveCard(CardSubject subject, int reach, int cost, int slot) {
    const bool eye = subject >= CardSubject::cam;
    const Template& t = eye ? Templates().Of(Objects::eyecard) : Templates().Of(Objects::weaponCard);
    const bool selected = slot == 5;
    GameObject& o = world->Instantiate(
        t, selected ? SceneSettings::actionCardSlot : SceneSettings::handSlots[static_cast<size_t>(slot)]);
    auto* card = o.GetComponent<CardController>();
    card->LoadCard(reach, cost, subject, slot);
    if (selected)
        hand()->ACTIONCARD = card;
    else
        hand()->cards[static_cast<size_t>(slot)] = card;
    return card;
}

void TestGame::Step(int frames) {
    driver->Frames(static_cast<uint64_t>(frames < 0 ? 0 : frames));
}

// Rounds to the nearest frame at 60 a second: 0.2 s is 12 frames, and the added half keeps a
// product just under a whole number from losing one.
void TestGame::StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

// The condition is tested once more after the last frame, so success on that frame counts, and
// `maxFrames` 0 still tests once.
bool TestGame::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

bool TestGame::PlayerMayAim() const { return GameQueries::PlayerMayAim(); }

// Without a player this does nothing. The frame is run only if he still holds the turn after
// EndAction.
void TestGame::EndPlayerTurn() {
    auto* pc = player() ? player()->GetComponent<PlayerController>() : nullptr;
    if (!pc) return;
    pc->EndAction();
    if (pc->holdsTurn()) Step();
}

bool TestGame::UntilPlayerTurn(int maxFrames) {
    return StepUntil([this] { return PlayerMayAim(); }, maxFrames);
}

// Row r lands at y = top - r, so with ten rows the fourth (r = 3) is y = 6; a shorter list fills
// the board from y = 0 upward. GAMESTART stays false until everything is placed, and an unknown
// character throws before it is set again.
void TestGame::LoadBoard(const std::vector<std::string>& rows, int level) {
    GameManager* g = gm();
    BoardManager* bm = board();
    g->GAMESTART = false;
    // The menu slides off the board as it does when a game starts.
    if (Animator* menu = g->menuAnimator.get(); menu && menu->currentState() == "Shown") {
        menu->SetTrigger("MoveMenu");
        StepUntil([menu] { return menu->currentState() == "Hidden"; }, 120);
    }
    g->level = level;
    if (GameObject* pb = g->playBoard.get()) pb->SetActive(true);
    // Fetched again after the board is switched on, and this pointer is the one used from here on.
    bm = board();
    bm->board.Reset(bm->world(), bm->MAXGRID);
    int top = static_cast<int>(rows.size()) - 1;
    Cell prisonerCell{-1, -1};
    for (int r = 0; r <= top; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            char ch = row[static_cast<size_t>(x)];
            Cell c{x, top - r};
            if (ch == '.' || ch == ' ') continue;
            // Only the cell is noted here; if a map holds several P, the last one read wins.
            if (ch == 'P') {
                prisonerCell = c;
                continue;
            }
            const BoardKind* k = KindOfChar(ch);
            if (!k) throw std::invalid_argument(std::string("unknown map character ") + ch);
            // The exit monitor is also remembered in tvWallExit, and this is the one place
            // LoadBoard sets it.
            if (k->code == Objects::tvWall) {
                bm->tvWallExit = &bm->PlaceAt(Templates().Of(Objects::tvWall), c, true, false);
            } else {
                bm->PlaceAt(Templates().Of(k->code), c, true, true);
            }
        }
    }
    // x stays -1 when the map has no P, and then no prisoner is placed.
    if (prisonerCell.x >= 0) bm->player = &bm->PlaceAt(Templates().Of(Objects::player), prisonerCell, true, false);
    g->GAMESTART = true;
    g->GAMEPAUSED = false;
}

GameObject* TestGame::At(Cell c, LayerMask mask) const { return world->OverlapCircle(c.ToWorld2(), kCellQueryRadius, mask); }

// Rows come out top first, as LoadBoard takes them. Characters are asked for before the rest of
// the world, so someone standing on a trap hides it.
std::string TestGame::Map() const {
    std::string out;
    for (int y = kBoardSize - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSize; ++x) {
            GameObject* o = At({x, y}, LayerSets::characters);
            if (!o) o = At({x, y}, LayerSets::world);
            out += o ? CharOf(*o) : '.';
        }
        out += '\n';
    }
    return out;
}

// The point is turned into screen coordinates because the game reads its touches there; the frame
// run at the end makes it see this phase before the next one replaces it.
void TestGame::Touch(Vec2 p, int phase) {
    world->input.touchCount = 1;
    world->input.touches[0].phase = static_cast<TouchPhase>(phase);
    world->input.touches[0].position = world->camera.WorldToScreenPoint({p.x, p.y, 0});
    driver->Frame();
}

void TestGame::TouchDown(Vec2 p) { Touch(p, static_cast<int>(TouchPhase::Began)); }
void TestGame::TouchMove(Vec2 p) { Touch(p, static_cast<int>(TouchPhase::Moved)); }
void TestGame::TouchUp(Vec2 p) { Touch(p, static_cast<int>(TouchPhase::Ended)); }
void TestGame::TouchCancel(Vec2 p) { Touch(p, static_cast<int>(TouchPhase::Cancelled)); }

// Each leg is cut into equal moves that end exactly on its point. Two points with 3 frames per leg
// take 5 frames: down, moves at 1/3, 2/3 and 3/3, then up. A single point is a plain tap.
void TestGame::Drag(const std::vector<Vec2>& points, int framesPerLeg, bool cancel) {
    if (points.empty()) return;
    TouchDown(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2 a = points[i - 1], b = points[i];
        for (int k = 1; k <= framesPerLeg; ++k) TouchMove(a + (b - a) * (static_cast<float>(k) / static_cast<float>(framesPerLeg)));
    }
    if (cancel)
        TouchCancel(points.back());
    else
        TouchUp(points.back());
}

void TestGame::Swipe(Cell from, Cell to, int framesPerLeg) { Drag({W(from), W(to)}, framesPerLeg); }

void TestGame::Tap(Vec2 p) {
    TouchDown(p);
    TouchUp(p);
}

// A failed assertion returns from this function only; the calling test carries on with the failure
// recorded.
void TestGame::TapSlot(int slot) {
    auto at = GameQueries::SlotPoint(slot);
    ASSERT_TRUE(at.has_value()) << "no hand slot " << slot;
    Tap(*at);
}

// The button's rectangle is in screen units, so its centre goes to world units for Tap. Nothing
// here checks that the button is shown or interactable.
void TestGame::TapButton(const Button& b) {
    Vec3 w = world->camera.ScreenToWorldPoint({b.rect.cx(), b.rect.cy()});
    Tap({w.x, w.y});
}

}  // namespace zarvik
