#include "flow/GameOverManager.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/MisTapGuard.h"
#include "scenes/SceneParts.h"
#include "ui/RunHistory.h"
#include "ui/ThreatPreview.h"

namespace zarvik {

namespace {

constexpr int kCauseOrder = 62;   // over the game-over panel's pictures
constexpr int kBannerOrder = 95;  // over everything but nothing hides it
constexpr Color kCauseColour{1.0f, 0.92f, 0.75f, 1};

// Told on the game-over panel, over the foot of its picture.
ComponentRef<TextLabel> CauseLabel(World& w, SceneRefs& r) {
    GameObject* panel = r.gameOverManager.get();
    GameOverManager* g = panel ? panel->GetComponent<GameOverManager>() : nullptr;
    GameObject* canvas = g ? g->gameoverCanvas.get() : nullptr;
    if (!canvas) return {};
    GameObject& o = w.CreateObject("GameOverCause", {}, canvas->handle());
    TextLabel& label = o.AddComponent<TextLabel>("", UiRect{40, 432, 460, 30}, 20);
    label.color = kCauseColour;
    label.sortingOrder = kCauseOrder;
    return &label;
}

}  // namespace

void BuildBeyondPart(World& w, SceneRefs& r) {
    w.CreateObject("ThreatPreview").AddComponent<ThreatPreview>();

    GameObject& history = w.CreateObject("RunHistory");
    history.SetActive(false);  // its fields are set before it wakes and reads the file
    RunHistory& h = history.AddComponent<RunHistory>();
    if (GameObject* panel = r.gameOverManager.get()) h.gameOver = panel->GetComponent<GameOverManager>();
    h.causeLabel = CauseLabel(w, r);
    history.SetActive(true);

    GameObject& guardObject = w.CreateObject("MisTapGuard");
    GameObject& banner = w.CreateObject("MisTapBanner", {}, guardObject.handle());
    TextLabel& text = banner.AddComponent<TextLabel>("Tap again to confirm", UiRect{60, 150, 420, 50}, 28);
    text.sortingOrder = kBannerOrder;
    guardObject.SetActive(false);
    MisTapGuard& guard = guardObject.AddComponent<MisTapGuard>();
    guard.banner = &banner;
    guardObject.SetActive(true);
}

}  // namespace zarvik
