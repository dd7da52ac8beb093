#include "flow/GameOverManager.h"

#include "board/BoardManager.h"
#include "cards/CardBoardManager.h"
#include "cards/CardController.h"
#include "core/CardTable.h"
#include "core/CellQuery.h"
#include "core/GameState.h"
#include "core/HistoryCues.h"
#include "core/SoundCues.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "save/SaveManager.h"

namespace zarvik {

namespace {
constexpr float kEndingDelay = 2.0f;  // the surrender or death animation plays out first

// This helper and the two below skip an empty reference, so a panel that lacks a picture, a button
// or an animator still goes through the rest of its steps.
void Trigger(const ComponentRef<Animator>& a, const char* name) {
    if (Animator* x = a.get()) x->SetTrigger(name);
}

void ShowSprite(const ComponentRef<SpriteRenderer>& slot, const std::string& sprite) {
    if (SpriteRenderer* s = slot.get()) s->sprite = sprite;
}

void SetInteractable(const ComponentRef<Button>& b, bool on) {
    if (Button* x = b.get()) x->interactable = on;
}

// Shovel and shoes get him out of anything; a weapon only clears a character out of the way.
bool OpensWayOut(const CardController& card, bool fourWalls) {
    const CardKind* row = FindCard(card.subject);
    const WayOut out = row ? row->wayOut : WayOut::never;
    return out == WayOut::always || (out == WayOut::pastCharacters && !fourWalls);
}
}  // namespace

void GameOverManager::Start() {
    player = ObjectRef(world().FindWithTag(Tags::Player));
    directions = {};
    // Off at launch and switched on once a game is under way: it wakes only for his turn.
    SetUpdating(watching_);
    ComponentRef<GameOverManager> self(this);
    if (Button* b = mainMenuButton.get())
        b->AddListener([self] {
            if (GameOverManager* g = self.get()) g->GoToMainMenu();
        });
    if (Button* b = retryButton.get())
        b->AddListener([self] {
            if (GameOverManager* g = self.get()) g->RetryGame();
        });
}

void GameOverManager::WatchTurn(bool on) {
    watching_ = on;
    SetUpdating(on);
}

void GameOverManager::Update() {
    GameManager* gm = GameManager::In(world());
    player = ObjectRef(world().FindWithTag(Tags::Player));
    if (!gm || !gm->GAMESTART || !player) return;

    if (TextLabel* s = scoreText.get()) s->ShowNumber(ScoreManager::In(world()) ? ScoreManager::In(world())->score : 0);
    if (TextLabel* l = levelText.get()) l->ShowNumber(gm->level);
    CheckPrisonerGameOver();
    // One ending per game: a prisoner who has just given up is not also killed.
    if (gm->GAMESTART) CheckPlayerLifes();
}

void GameOverManager::CheckPrisonerGameOver() {
    GameObject* p = player.get();
    if (!p) return;
    Cell c = CellOf(p->position());
    if (CardBoardManager* hand = CardBoardManager::In(world()))
        if (CardController* selected = hand->ACTIONCARD.get()) actionCardScript = selected;

    directions = {Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x + 1, c.y}, Cell{c.x, c.y - 1}};
    const LayerMask looked = enemyMask | alliedMask | wallMask;
    const uint64_t stamp = world().ColliderStamp(looked);
    if (!around_ || around_->cell != c || around_->layers != looked.bits || around_->stamp != stamp) {
        Around a{c, looked.bits, stamp, 0, 0};
        for (Cell d : directions) {
            if (CellQuery(world(), d, enemyMask) || CellQuery(world(), d, alliedMask)) ++a.characters;
            if (CellQuery(world(), d, wallMask)) ++a.walls;
        }
        around_ = a;
    }
    const int characters = around_->characters;
    const int walls = around_->walls;
    bool closedIn = characters + walls == 4;
    if (closedIn && !HasWayOut(walls == 4)) {
        Surrender();
        return;
    }
    if (State(world()).prisoner.stamina <= 0) Surrender();
}

bool GameOverManager::HasWayOut(bool fourWalls) const {
    if (const CardController* kept = actionCardScript.get(); kept && OpensWayOut(*kept, fourWalls))
        return true;
    if (const CardBoardManager* hand = CardBoardManager::In(world()))
        for (const auto& ref : hand->cards)
            if (const CardController* card = ref.get(); card && OpensWayOut(*card, fourWalls))
                return true;
    // A card flying to a hand slot or to the selected slot is registered there only from its
    // first flight step, so for one frame it is in neither: it still gets him out.
    return world().AnyWithTag(Tags::Card, [&](const GameObject& o) {
        const auto* card = o.GetComponent<CardController>();
        return card && card->moveCardInPosition && card->slot != CardController::kNoSlot &&
               OpensWayOut(*card, fourWalls);
    });
}

void GameOverManager::Surrender() {
    if (GameObject* p = player.get())
        if (auto* pc = p->GetComponent<PlayerController>()) pc->Surrend();
    if (GameManager* gm = GameManager::In(world())) gm->GAMESTART = false;
    ZK_INVOKE(PrisonerGameOver, kEndingDelay);
}

void GameOverManager::CheckPlayerLifes() {
    if (State(world()).prisoner.lifes > 0) return;
    if (GameManager* gm = GameManager::In(world())) gm->GAMESTART = false;
    if (GameObject* p = player.get())
        if (auto* pc = p->GetComponent<PlayerController>()) pc->Die();
    ZK_INVOKE(DieGameOver, kEndingDelay);
}

void GameOverManager::PrisonerGameOver() {
    ShowGameOver("prisoner", prisonerImageSp, prisonerSp, State(world()).prisoner.stamina <= 0);
}

void GameOverManager::DieGameOver() {
    ShowGameOver("died", diedImageSp, dieSp, false);
}

void GameOverManager::ShowGameOver(const char* endingName, const std::string& imageSp,
                                   const std::string& titleSp, bool outOfStamina) {
    if (SoundCues* a = Sounds(world())) {
        a->StopWalkAudio();
        a->PlayMusic();
    }
    ShowSprite(subTitle, outOfStamina ? staminaSp : governSp);
    subtitle_ = outOfStamina ? "stamina" : "govern";
    ending_ = endingName;
    // The run's line goes into the history first: then no continue is offered for a game that
    // is over.
    if (HistoryCues* h = History(world())) h->RecordEnding(ending_, outOfStamina);
    if (SaveManager* s = SaveManager::In(world())) s->ResetSaveManager();

    if (GameObject* canvas = gameoverCanvas.get()) canvas->SetActive(true);
    ShowSprite(vignette, imageSp);
    ShowSprite(title, titleSp);

    BoardManager* bm = BoardManager::In(world());
    if (bm) bm->gameObject().SetActive(false);
    for (GameObject* wall : world().FindAllWithTag(Tags::Wall)) wall->SetActive(false);
    Trigger(panelAnimator, "GameOverTrigger");
    if (bm) bm->GameOverBoard();
}

void GameOverManager::GoToMainMenu() {
    Trigger(panelAnimator, "GameOverTrigger");
    // The panel goes from the screen at once (its slide then only finishes): it never lingers over
    // the menu or the new game with the old run's words.
    CloseCanvas();
    Trigger(menuAnimator, "MoveMenu");
    ending_.clear();
    subtitle_.clear();
}

void GameOverManager::RetryGame() {
    GameManager* gm = GameManager::In(world());
    if (gm && gm->StartsAfresh()) return;  // the new game comes in a scene of its own
    if (gm) gm->StartGame();
    Trigger(panelAnimator, "GameOverTrigger");
    CloseCanvas();
    if (SoundCues* a = Sounds(world())) a->StopMusic();
    ending_.clear();
    subtitle_.clear();
}

void GameOverManager::EnableButtons() {
    SetInteractable(retryButton, true);
    SetInteractable(mainMenuButton, true);
}

void GameOverManager::DisableButtons() {
    SetInteractable(retryButton, false);
    SetInteractable(mainMenuButton, false);
}

void GameOverManager::CloseCanvas() {
    if (GameObject* canvas = gameoverCanvas.get()) canvas->SetActive(false);
}

}  // namespace zarvik
