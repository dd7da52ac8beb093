#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "platform/World.h"
#include "scenes/SceneParts.h"
#include "scenes/ScenePieces.h"
#include "ui/NoticeBoard.h"

namespace zarvik {

namespace {
constexpr int kNoticeOrder = 97;                // over every panel: the player must see it
// Between the board (its frame ends at y 712, where a wide window cuts the screen in two columns)
// and the hand, covering neither.
constexpr UiRect kNoticePlate{16, 712, 508, 66};
constexpr Color kNoticeColour{1.0f, 0.86f, 0.55f, 1};
}  // namespace

void BuildNoticePart(World& w, SceneRefs&) {
    GameObject& root = w.CreateObject("NoticeBoard");
    GameObject& plate = w.CreateObject("NoticePlate", {}, root.handle());
    ScreenPicture(Child(w, plate, "NoticePicture"), "tutorial_banner", kNoticePlate, kNoticeOrder - 1);
    TextLabel& text = Label(w, plate, "NoticeText", "",
                            {kNoticePlate.x + 12, kNoticePlate.y + 6, kNoticePlate.w - 24, kNoticePlate.h - 12}, 20,
                            kNoticeOrder);
    text.color = kNoticeColour;
    root.SetActive(false);  // its fields first, then it wakes
    NoticeBoard& board = root.AddComponent<NoticeBoard>();
    board.plate = &plate;
    board.label = &text;
    root.SetActive(true);
}

}  // namespace zarvik
