/*
 * Draws the run's numbers and pictures by gathering each frame's values into a snapshot and
 * touching labels and sprites only when it differs from the last one drawn. The saved_ record
 * decides the source: while its have flag is set, its values stand in for the live prisoner, level
 * and score. Update settles saved_ first, then writes the labels, sets the two buttons, and ends
 * with CheckPlayerStats, which reads the same saved_ for hearts and shield. The click handlers
 * bound in Start work through the game manager and the tips animator, and Update picks up the
 * resulting pause flag on a later pass.
 */
#include "ui/StatsBarController.h"

#include "core/CardKinds.h"
#include "core/GameState.h"
#include "flow/GameManager.h"
#include "flow/ScoreManager.h"
#include "platform/GameObject.h"
#include "player/PlayerController.h"
#include "save/SaveManager.h"

namespace zarvik {

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

void SetText(const ComponentRef<TextLabel>& label, const char* text) {
    if (TextLabel* l = label.get(); l && l->text != text) l->text = text;
}

void SetNumber(const ComponentRef<TextLabel>& label, int64_t value) {
    if (TextLabel* l = label.get()) l->ShowNumber(value);
}

void ShowSprite(SpriteRenderer& r, const std::string& sprite) {
    if (r.sprite != sprite) r.sprite = sprite;
}

// The menu lies over the board, or is sliding back over it.
bool MenuShown(const GameManager& gm) {
    const Animator* a = gm.menuAnimator.get();
    return a && (a->currentState() == "Shown" || a->currentState() == "SlideIn");
}
}  // namespace

void StatsBarController::Awake() {
    // Only the instance that registers puts itself forward as the stats outlet; a second one stays
    // idle, as Start and Update return at once for it.
    if (RegisterSingleton(this)) State(world()).outlets.stats.Fill(*this, *this);
}

void StatsBarController::Start() {
    if (!IsTheOne()) return;
    // The listeners hold a reference that is looked up at each click rather than a bare this, so a
    // click that finds the bar gone does nothing.
    ComponentRef<StatsBarController> self(this);
    auto bind = [&self](const ComponentRef<Button>& button, void (StatsBarController::*handler)()) {
        if (Button* b = button.get())
            b->AddListener([self, handler] {
                if (StatsBarController* s = self.get()) (s->*handler)();
            });
    };
    bind(pauseButton, &StatsBarController::PauseGame);
    bind(tipsButton, &StatsBarController::ShowTips);
    bind(closeTipsButton, &StatsBarController::CloseTips);
}

void StatsBarController::Update() {
    if (!IsTheOne()) return;
    GameManager* gm = GameManager::In(world());

    // Over the menu a saved run shows its own values, not those of no game at all.
    const bool showSaved = gm && !gm->GAMESTART && gm->gameSavedToLoad;
    if (showSaved && !saved_.read) {
        // Set before the read, so a save that cannot be peeked is not tried again every frame;
        // have then stays false and the live values are shown.
        saved_.read = true;
        SaveManager* sm = SaveManager::In(world());
        if (auto board = sm ? sm->Peek() : std::nullopt) {
            saved_ = {true, true, board->level, board->points, board->stamina, board->lifes, board->shield};
        }
    }
    // This runs before the block below, which may fill saved_ again in the same frame. Clearing it
    // here also makes the save be read afresh the next time one is on offer.
    if (!showSaved) saved_ = {};
    // Back at the menu after a run, with none to continue (a game over): a new run's values, as a
    // first launch shows, not the finished one's.
    if (gm && gm->GAMESTART) played_ = true;
    // The finished run's values stay up until the menu shows; the new run's then replace them,
    // rebuilt each frame until a game starts.
    if (!showSaved && played_ && gm && !gm->GAMESTART && MenuShown(*gm)) {
        const PrisonerState fresh;
        saved_ = {false, true, 0, 0, fresh.stamina, fresh.lifes, fresh.shieldOn};
    }
    const ScoreManager* score = ScoreManager::In(world());
    Shown now;
    // A default Shown has valid false, so the first snapshot always differs from it and the labels
    // get written even when every value is zero.
    now.valid = true;
    now.stamina = saved_.have ? saved_.stamina : State(world()).prisoner.stamina;
    now.level = saved_.have ? saved_.level : gm ? gm->level : 0;
    now.score = saved_.have ? saved_.score : score ? score->score : 0;
    now.action = saved_.have ? CardSubject::walk : State(world()).prisoner.ACTION;
    // The labels are written only when what they show changed.
    if (shown_ != now) {
        shown_ = now;
        // The limit itself counts as low: 20 is red, 21 is white.
        if (TextLabel* s = staminaText.get()) s->color = now.stamina <= kLowStamina ? kRed : kWhite;
        SetNumber(levelText, now.level);
        SetNumber(staminaText, now.stamina);
        SetNumber(scoreText, now.score);
        SetText(actionText, ActionName(now.action));
    }

    GameObject* overlay = tutorial.get();
    if (!overlay || !overlay->activeInHierarchy()) {
        // Recomputed every frame, so a button that PauseGame switched off comes back once the game
        // runs unpaused.
        bool playing = gm && gm->GAMESTART && !gm->GAMEPAUSED;
        if (Button* b = pauseButton.get()) b->interactable = playing;
        if (Button* b = tipsButton.get()) b->interactable = playing;
    }
    CheckPlayerStats();
}

void StatsBarController::CheckPlayerStats() {
    const int32_t lives = saved_.have ? saved_.lifes : State(world()).prisoner.lifes;
    const bool shielded = saved_.have ? saved_.shield : State(world()).prisoner.shieldOn;
    // The pictures are the bar's own: shown again only when what they stand for changed.
    if (heartsShow_ && heartsShow_->lives == lives && heartsShow_->shield == shielded) return;
    heartsShow_ = Hearts{lives, shielded};
    // With 2 lives, indexes 0 and 1 are lit and 2 is not. The cast keeps the comparison signed, so
    // a negative count lights no heart instead of all of them.
    for (size_t i = 0; i < lifes.size(); ++i)
        if (SpriteRenderer* heart = lifes[i].get())
            ShowSprite(*heart, static_cast<int32_t>(i) < lives ? heartOn : heartOff);
    if (SpriteRenderer* s = shield.get()) ShowSprite(*s, shielded ? shieldOn : shieldOff);
}

void StatsBarController::PauseGame() {
    if (Button* b = pauseButton.get()) b->interactable = false;
    if (GameManager* gm = GameManager::In(world())) gm->PauseGame();
}

void StatsBarController::ShowTips() {
    if (GameManager* gm = GameManager::In(world())) gm->GAMEPAUSED = true;
    if (Animator* a = tipsAnimator.get()) a->SetBool("TipsOn", true);
}

void StatsBarController::CloseTips() {
    if (GameManager* gm = GameManager::In(world())) gm->GAMEPAUSED = false;
    if (Animator* a = tipsAnimator.get()) a->SetBool("TipsOn", false);
}

}  // namespace zarvik
