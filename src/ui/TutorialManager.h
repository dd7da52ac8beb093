#pragma once
#include <cstdint>

#include "core/Cell.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/Template.h"
#include "platform/TextLabel.h"

namespace zarvik {

// The scripted first game, run by the tutorial overlay that the tutorial board switches on.
// It shows one instruction at a time, watches the prisoner through seven steps (move, walk to
// the card, select it, deselect or use it, open the tips, knock down the bat, reach the exit),
// spawns the cards and the bat the script needs, keeps the prisoner's stamina and lives topped
// up, and at the exit records that the tutorial is done.
class TutorialManager : public Component {
  public:
    static constexpr int kWeaponCardsPerRefill = 11;

    Template weaponCardTemplate;  // the card laid at the step 1 target
    ComponentRef<TextLabel> bannerText;
    ComponentRef<Button> tipsButton;  // the stats bar's tips button, which also ends step 4
    ComponentRef<Button> menuButton;  // the stats bar's pause button, kept off throughout
    ComponentRef<Button> skipButton;  // on every banner: leave the tutorial (asked once)
    ObjectRef bannerPanel;            // the banner's frame and text, hidden while another panel is up
    ObjectRef tipsPanel;              // the tips board's panel: the banner never covers it

    static constexpr const char* kSkipQuestion = "SKIP THE TUTORIAL?\nThe TIPS tell the cards at any time.";

    void Start() override;
    void Update() override;

    void Step0();
    void Step1();
    void Step2();
    void Step5();  // the tips button's handler here; acts only in step 4
    void Step6();
    // Records "TutorialDone" and removes the overlay.
    void CloseTutorial();
    // SKIP's tap, at any step: asks once, then the game goes on as after a finished tutorial
    // (through the exit, on to level 1).
    void Skip();
    void SkipNow();

    int32_t tutIndex() const { return tutIndex_; }
    bool started() const { return tutorialStarted_; }

  private:
    void RunStepCheck();
    void LayOut();
    void Advance(int32_t step);  // enters a step and moves the overlay's animation on
    void ShowBanner(const char* text);
    void KeepPrisonerGoing();
    bool PrisonerCell(Cell& out);

    int32_t tutIndex_ = 0;
    bool tutorialStarted_ = false;
    ComponentRef<Animator> tutorialAnimator_;
    Cell playerStartPos_{};
    bool startNoted_ = false;  // playerStartPos_ holds the cell he first stood on
    Cell playerPos_{};
    ObjectRef player_;
};

}  // namespace zarvik
