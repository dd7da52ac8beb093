#include "ui/TutorialManager.h"

#include "board/BoardManager.h"
#include "core/CardKinds.h"
#include "core/CardTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Tags.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"
#include "platform/World.h"
#include "player/PlayerController.h"
#include "ui/ConfirmPanel.h"

namespace zarvik {

namespace {
// Whether the tutorial was played through.
const PrefKeys::Owner kPrefKeys{{"TutorialDone", 0, 0, 1}};
}  // namespace

namespace {
constexpr float kFirstStepDelay = 3.0f;
constexpr Cell kCardCell{2, 2};      // where step 1 lays the first card
constexpr Cell kBelowTheExit{4, 8};  // the cell in front of the tutorial's exit monitor
constexpr int32_t kStaminaFloor = 90;
constexpr int32_t kStaminaRefill = 100;
constexpr int32_t kLivesFloor = 2;
constexpr int32_t kLivesRefill = 3;

constexpr const char* kBanners[] = {
    "TAP - SLIDE - RELEASE to move Mr. Smith",
    "Try to move Mr. Smith here",
    "You got a Weapon Card, TAP to SELECT",
    "TAP here to DESELECT the card\n and return to WALK action\n or slide on board to USE the "
    "SELECTED weapon",
    "TAP here on TIPS to know more about cards",
    "Try to Knock down the BATENEMY",
    "Mr. Smith will lose if he dies, if enemies catch him\n if stamina goes down to 0\n now go "
    "EXIT to play",
};

// No card's action: the walk, and nothing, which counts as it.
bool Walking(CardSubject a) {
    const CardKind* row = FindCard(a);
    return row && row->deck == Deck::none;
}

void SpawnWeaponCards(World& world, int count) {
    if (BoardManager* bm = BoardManager::In(world))
        for (int i = 0; i < count; ++i) bm->SpawnWeaponCard();
}
}  // namespace

void TutorialManager::Start() {
    tutorialAnimator_ = gameObject().GetComponent<Animator>();
    ZK_INVOKE(Step0, kFirstStepDelay);
    // The first instruction shows at once; the step itself begins on its own time.
    ShowBanner(kBanners[0]);
    // The overlay goes when the tutorial ends, the button stays: the binding checks it is still
    // here.
    ComponentRef<TutorialManager> self(this);
    if (Button* b = tipsButton.get())
        b->AddListener([self] {
            if (TutorialManager* t = self.get()) t->Step5();
        });
    if (Button* b = menuButton.get()) b->interactable = false;
    if (Button* b = tipsButton.get()) b->interactable = false;
    if (Button* b = skipButton.get())
        b->AddListener([self] {
            if (TutorialManager* t = self.get()) t->Skip();
        });
    LayOut();
}

void TutorialManager::Update() {
    LayOut();
    // The first banner asks for a walk at once: his first cell is noted as soon as he stands on
    // the board, so a walk made before the step begins counts when it does.
    if (!startNoted_) startNoted_ = PrisonerCell(playerStartPos_);
    if (!tutorialStarted_) return;
    RunStepCheck();
    KeepPrisonerGoing();
}

bool TutorialManager::PrisonerCell(Cell& out) {
    if (!player_) player_ = ObjectRef(world().FindWithTag(Tags::Player));
    GameObject* p = player_.get();
    if (!p) return false;
    out = CellOf(p->position());
    return true;
}

void TutorialManager::RunStepCheck() {
    Cell here{};
    switch (tutIndex_) {
        case 0:
            if (PrisonerCell(here) && here != playerStartPos_) {
                Advance(1);
                Step1();
            }
            break;
        case 1:
            // Only arriving at the card as the target of a move counts, not walking through it.
            if (PrisonerCell(playerPos_) && playerPos_ == kCardCell &&
                State(world()).prisoner.actionPosition == kCardCell) {
                tutIndex_ = 2;
                ZK_INVOKE(Step2, 1.0f);
            }
            break;
        case 2:
            if (!Walking(State(world()).prisoner.ACTION)) {
                Advance(3);
                ShowBanner(kBanners[3]);
            }
            break;
        case 3:
            if (Walking(State(world()).prisoner.ACTION)) {
                Advance(4);
                ShowBanner(kBanners[4]);
            }
            break;
        case 4:
            if (Button* b = tipsButton.get()) b->interactable = true;
            break;
        case 5:
            // Never leave him without a weapon to fight the bat with.
            if (!world().FindWithTag(Tags::Card)) SpawnWeaponCards(world(), kWeaponCardsPerRefill);
            if (!world().FindWithTag(Tags::Enemy)) {
                Advance(6);
                Step6();
            }
            break;
        case 6:
            if (PrisonerCell(playerPos_) && playerPos_ == kBelowTheExit) CloseTutorial();
            break;
        default:
            break;
    }
}

// The tutorial cannot be lost: stamina and lives are topped up every frame.
void TutorialManager::KeepPrisonerGoing() {
    if (State(world()).prisoner.stamina <= kStaminaFloor) State(world()).prisoner.stamina = kStaminaRefill;
    if (State(world()).prisoner.lifes <= kLivesFloor) State(world()).prisoner.lifes = kLivesRefill;
}

void TutorialManager::Advance(int32_t step) {
    tutIndex_ = step;
    if (Animator* a = tutorialAnimator_.get()) a->SetTrigger("NextTutorial");
}

void TutorialManager::ShowBanner(const char* text) {
    if (TextLabel* l = bannerText.get()) l->text = text;
}

void TutorialManager::Step0() {
    if (!startNoted_) startNoted_ = PrisonerCell(playerStartPos_);
    if (Animator* a = tutorialAnimator_.get()) a->SetTrigger("NextTutorial");
    ShowBanner(kBanners[0]);
    tutorialStarted_ = true;
}

void TutorialManager::Step1() {
    if (weaponCardTemplate) world().Instantiate(weaponCardTemplate, kCardCell.ToWorld());
    ShowBanner(kBanners[1]);
}

void TutorialManager::Step2() {
    if (Animator* a = tutorialAnimator_.get()) a->SetTrigger("NextTutorial");
    ShowBanner(kBanners[2]);
}

void TutorialManager::Step5() {
    if (tutIndex_ != 4) return;
    SpawnWeaponCards(world(), kWeaponCardsPerRefill);
    if (BoardManager* bm = BoardManager::In(world())) bm->SpawnBatEnemyForTutorial();
    tutIndex_ = 5;
    ShowBanner(kBanners[5]);
    if (Animator* a = tutorialAnimator_.get()) a->SetTrigger("NextTutorial");
}

void TutorialManager::Step6() {
    ShowBanner(kBanners[6]);
    if (GameManager* gm = GameManager::In(world())) gm->SHOWTUTORIAL = false;
}

// The banner keeps off the tips board, and SKIP goes with every banner: the tutorial can be left
// at any step (it has no pause to leave it by).
void TutorialManager::LayOut() {
    const GameObject* tips = tipsPanel.get();
    const bool tipsOpen = tips && tips->activeInHierarchy();
    if (GameObject* b = bannerPanel.get(); b && b->activeSelf() == tipsOpen) b->SetActive(!tipsOpen);
    if (Button* skip = skipButton.get(); skip && skip->gameObject().activeSelf() == tipsOpen)
        skip->gameObject().SetActive(!tipsOpen);
}

void TutorialManager::Skip() {
    ComponentRef<TutorialManager> self(this);
    if (ConfirmPanel* ask = ConfirmPanel::In(world())) {
        ask->Ask(kSkipQuestion, [self] {
            if (TutorialManager* t = self.get()) t->SkipNow();
        });
        return;
    }
    SkipNow();
}

void TutorialManager::SkipNow() {
    DebugLogLine(world(), "TutorialSkipped");
    GameManager* gm = GameManager::In(world());
    if (gm) gm->SHOWTUTORIAL = false;
    CloseTutorial();
    // As the finished tutorial's prisoner does at its exit: on to the first level.
    if (gm) gm->GoNextLevel();
}

void TutorialManager::CloseTutorial() {
    Prefs(world()).SetInt("TutorialDone", 1);
    world().Destroy(handle());
}

}  // namespace zarvik
