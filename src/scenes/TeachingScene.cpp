#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/GestureHint.h"
#include "scenes/InfoLine.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/AimReach.h"
#include "ui/BoardLabels.h"

namespace zarvik {

namespace {
constexpr int kInfoOrder = 30;                // over the board's frame, under the panels
constexpr int kFingerOrder = 60;              // over the characters and the aim
constexpr UiRect kInfoLine{8, 713, 524, 57};  // between the board (to y 712) and the hand
// Over every piece and effect of the board, under every panel.
constexpr int kLabelOrder = 70;
constexpr size_t kLabels = 6;  // at once: a cycle's blows seldom come to more
constexpr float kLabelText = 15;
constexpr int kReachOrder = 4;     // under the prisoner's own aim markers
constexpr size_t kReachMarks = 9;  // a reach from one edge of the board to the other
}  // namespace

void BuildTeachingPart(World& w, SceneRefs& r) {
    // The hint first: the line reads what it shows in the same frame.
    GameObject& hint = w.CreateObject("GestureHint");
    hint.SetActive(false);
    GestureHint& g = hint.AddComponent<GestureHint>();
    GameObject& finger = w.CreateObject("GestureFinger", {}, hint.handle());
    finger.AddComponent<SpriteRenderer>("hint_finger", "Effects", kFingerOrder).size = {1.1f, 1.1f};
    g.finger = &finger;
    hint.SetActive(true);
    GameObject& info = w.CreateObject("InfoLine");
    info.SetActive(false);
    InfoLine& line = info.AddComponent<InfoLine>();
    TextLabel& label = Label(w, info, "InfoText", "", kInfoLine, 17, kInfoOrder);
    label.color = {1.0f, 0.95f, 0.8f, 1};
    line.label = &label;
    info.SetActive(true);

    GameObject& labels = w.CreateObject("BoardLabels");
    labels.SetActive(false);
    BoardLabels& b = labels.AddComponent<BoardLabels>();
    for (size_t i = 0; i < kLabels; ++i) {
        GameObject& o = w.CreateObject("BoardLabel", {}, labels.handle());
        SpriteRenderer& plate = o.AddComponent<SpriteRenderer>("label_plate", "Effects", kLabelOrder);
        TextLabel& text = o.AddComponent<TextLabel>("", UiRect{}, kLabelText);
        text.worldSpace = true;
        text.sortingLayer = "Effects";
        text.sortingOrder = kLabelOrder + 1;
        b.slots.push_back({ObjectRef(&o), &plate, &text});
    }
    labels.SetActive(true);

    GameObject& reach = w.CreateObject("AimReach");
    AimReach& a = reach.AddComponent<AimReach>();
    for (size_t i = 0; i < kReachMarks; ++i) {
        GameObject& m = w.CreateObject("ReachMarker", {}, reach.handle());
        m.AddComponent<SpriteRenderer>("", "Board", kReachOrder);
        m.SetActive(false);
        a.markers.emplace_back(&m);
    }

    (void)r;
}

}  // namespace zarvik
