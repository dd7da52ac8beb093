/*
 * Runs a timed ending: CameraTilt starts the animation, the bomb and its sound, then schedules
 * PlayMusic, and the restart button clears the run before loading the main scene.
 */
#include "ui/LastSceneController.h"

#include "core/Globals.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "save/SaveManager.h"

namespace zarvik {

namespace {
constexpr float kMusicDelay = 2.0f;  // the bomb's sound plays out first
}

void LastSceneController::Start() {
    ComponentRef<LastSceneController> self(this);
    if (Button* b = restartButton.get())
        b->AddListener([self] {
            if (LastSceneController* c = self.get()) c->RestartGameAndUnlockInfinite();
        });
}

void LastSceneController::CameraTilt() {
    if (GameObject* cam = world().FindByName("MainCamera"))
        if (auto* a = cam->GetComponent<Animator>()) a->SetTrigger("Tilt");
    if (AudioSource* s = planeSource.get()) {
        s->SetClip(bombClip);
        s->Play();
    }
    if (GameObject* b = bomb.get()) b->SetActive(true);
    ZK_INVOKE(PlayMusic, kMusicDelay);
}

void LastSceneController::PlayMusic() {
    // The bomb and the music share one source, so kMusicDelay is how long the bomb's clip holds
    // it.
    if (AudioSource* s = planeSource.get()) {
        s->SetClip(music);
        s->Play();
    }
}

void LastSceneController::RestartGameAndUnlockInfinite() {
    // The finished run cannot be continued; the menu offers the endless mode instead.
    if (SaveManager* s = SaveManager::In(world())) s->ResetSaveManager();
    // InitMedals loads this same key as the infinite count, where 1 is enough to set infiniteB.
    Prefs(world()).SetInt("Infinite", 1);
    world().LoadScene("MainScene");
}

}  // namespace zarvik
