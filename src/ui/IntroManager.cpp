/*
 * Shows a one-time panel: Awake removes it when the stored key exists, otherwise Start binds the
 * close button to CloseIntro, which stores that key.
 */
#include "ui/IntroManager.h"

#include "core/Globals.h"
#include "platform/GameObject.h"
#include "platform/PrefKeys.h"
#include "platform/PrefStore.h"
#include "platform/World.h"

namespace zarvik {

namespace {
// Whether the intro was seen.
const PrefKeys::Owner kPrefKeys{{IntroManager::kIntroKey, 0, 0, 1}};
}  // namespace

void IntroManager::Awake() {
    if (!RegisterSingleton(this)) return;
    if (!Prefs(world()).HasKey(kIntroKey)) return;
    // Already seen: gone before it is ever drawn.
    gameObject().SetActive(false);
    world().Destroy(gameObject().handle());
}

void IntroManager::Start() {
    ComponentRef<IntroManager> self(this);
    if (Button* b = closeBtn.get())
        b->AddListener([self] {
            if (IntroManager* i = self.get()) i->CloseIntro();
        });
}

void IntroManager::CloseIntro() {
    // Awake tests only whether the key is there, so storing it is what keeps the panel away on the
    // next load.
    Prefs(world()).SetInt(kIntroKey, 1);
    world().Destroy(gameObject().handle());
}

}  // namespace zarvik
