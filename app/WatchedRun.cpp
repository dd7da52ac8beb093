/*
 * Plays a recorded run in the window, with a bar of four buttons laid into the recorded game's own
 * world. Make parses the recording, opens a replay session on a scratch directory and builds the
 * bar, so an instance it hands out has a ready session. Frame then reads the tap, wipes the input
 * and plays as many recorded frames as the speed allows. Buttons and keys change the same state
 * through the same methods, and Relabel brings the bar in line with it.
 */
#include "WatchedRun.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"
#include "scenes/ButtonGrid.h"
#include "scenes/ScenePieces.h"

namespace zarvik {

namespace {
// Over the stats bar's row of buttons (PAUSE, TIPS), which the recorded player had; the level,
// stamina and score stay in sight above it.
// Its buttons are a finger's size, as the game's own are.
constexpr UiRect kBar{0, 76, 540, 90};
constexpr ButtonGrid kButtons({8, 80, 524, 0}, 4);
constexpr float kCaptionY = kButtons.Bottom(1) + 1;
// The bar ends at 76 + 90 = 166, so the caption, 18 high here and in BuildBar, must start at 148
// or above.
static_assert(kCaptionY + 18 <= kBar.y + kBar.h, "the caption sits inside the bar");
constexpr int kOrder = 200;  // over everything the recorded game draws

UiRect ButtonRect(size_t i) {
    return kButtons.Cell(0, i);
}
}  // namespace

std::unique_ptr<WatchedRun> WatchedRun::Make(const std::string& recording, const std::string& title,
                                             AudioBackend* audio, std::string& error) {
    auto parsed = InputReplayer::Parse(recording);
    if (!parsed.replay) {
        error = "the recording does not read (" + parsed.error + ")";
        return nullptr;
    }
    std::unique_ptr<WatchedRun> w(new WatchedRun());
    if (w->scratch_.path().empty()) {
        error = "no scratch directory to play it in";
        return nullptr;
    }
    // The session works in scratch_, which is declared before replay_ and so outlives it on
    // destruction.
    w->replay_ = std::make_unique<ReplaySession>(std::move(*parsed.replay), w->scratch_.path());
    if (!w->replay_->ready()) {
        error = w->replay_->error();
        return nullptr;
    }
    w->replay_->game().services->audio = audio;
    w->title_ = title;
    w->BuildBar();
    return w;
}

void WatchedRun::BuildBar() {
    World& w = replay_->world();
    GameObject& bar = w.CreateObject("WatchBar");
    ScreenPicture(Child(w, bar, "WatchBarBack"), "menu_panel", kBar, kOrder);
    pause_ = &MakeButton(w, bar, "WatchPauseButton", "", ButtonRect(0), kOrder + 1);
    slower_ = &MakeButton(w, bar, "WatchSlowerButton", "SLOWER", ButtonRect(1), kOrder + 1);
    faster_ = &MakeButton(w, bar, "WatchFasterButton", "FASTER", ButtonRect(2), kOrder + 1);
    leave_ = &MakeButton(w, bar, "WatchLeaveButton", "LEAVE", ButtonRect(3), kOrder + 1);
    caption_ = &Label(w, bar, "WatchCaption", "", {kBar.x + 8, kCaptionY, kBar.w - 16, 18}, 15, kOrder + 1);
    bar_ = ObjectRef(&bar);
    Relabel();
}

std::string WatchedRun::SpeedText() const {
    // One name for each entry of kSpeeds, in the same order: speed_ indexes both.
    static const char* const kNames[] = {"1/4x", "1/2x", "1x", "2x", "4x"};
    return kNames[speed_];
}

void WatchedRun::Relabel() {
    if (Button* b = pause_.get()) b->label = paused_ ? "GO ON" : "PAUSE";
    // Frame ignores a tap on a button that is not interactable, so the ends of the speed range are
    // closed here for taps.
    if (Button* b = slower_.get()) b->interactable = speed_ > 0;
    if (Button* b = faster_.get()) b->interactable = speed_ + 1 < kSpeeds.size();
    if (TextLabel* l = caption_.get()) {
        std::string line = "WATCHING " + title_ + "   " + SpeedText();
        if (paused_) line += "   PAUSED";
        if (over()) line += "   THE END";
        l->text = line;
    }
}

void WatchedRun::Pause() {
    paused_ = !paused_;
    Relabel();
}

void WatchedRun::Slower() {
    // Keys come here without the interactable check, and speed_ is unsigned: going below 0 would
    // wrap to a huge index.
    if (speed_ > 0) --speed_;
    Relabel();
}

void WatchedRun::Faster() {
    if (speed_ + 1 < kSpeeds.size()) ++speed_;
    Relabel();
}

void WatchedRun::Key(const std::string& name) {
    if (name == "esc") Leave();
    if (name == "space" || name == "enter") Pause();
    if (name == "left" || name == "down" || name == "-") Slower();
    if (name == "right" || name == "up" || name == "+") Faster();
}

bool WatchedRun::Frame() {
    World& w = replay_->world();
    // The window's finger: a tap on the bar's buttons, nothing else of the recorded game.
    if (w.input.touchCount > 0 && w.input.touches[0].phase == TouchPhase::Began) {
        const Vec2 at = w.input.touches[0].position;
        auto hit = [&](const ComponentRef<Button>& b) {
            return b.get() && b->interactable && b->rect.Contains(at.x, at.y);
        };
        if (hit(pause_)) Pause();
        if (hit(slower_)) Slower();
        if (hit(faster_)) Faster();
        if (hit(leave_)) Leave();
    }
    // Cleared before the driver runs, so the recorded game does not see the window's touches.
    w.input.Clear();
    if (left_) return false;
    if (!paused_ && !over()) {
        // Quarters left over carry to the next call: at 1/4x each call adds 1 and every fourth
        // plays a frame, while at 4x one call adds 16 and plays four. Nothing is added while
        // paused, so going on causes no burst.
        quarters_ += kSpeeds[speed_];
        GameObject* bar = bar_.get();
        if (bar) bar->SetActive(false);
        for (; quarters_ >= 4 && !over(); quarters_ -= 4) replay_->driver().Frame();
        if (bar) bar->SetActive(true);
        // The recording can end without a press, so the caption needs this call to gain THE END.
        if (over()) Relabel();
    }
    return true;
}

std::function<std::optional<std::string>(const std::string&, const std::string&)> WatchIn(SdlFrontEnd& front,
                                                                                          Services& services) {
    return [&front, &services](const std::string& recording, const std::string& title) -> std::optional<std::string> {
        // Parsed here only to give the caller the reason at once; Make parses again, and its
        // failures reach only the log.
        auto parsed = InputReplayer::Parse(recording);
        if (!parsed.replay) return "the recording does not read (" + parsed.error + ")";
        // The strings are captured by copy, but front and services by reference, so both must
        // outlive the callback.
        front.Show([&services, recording, title]() -> std::unique_ptr<ShownWorld> {
            std::string error;
            auto watched = WatchedRun::Make(recording, title, services.audio, error);
            if (!watched) services.log.Log("Watch failed: " + error);
            return watched;
        });
        return std::nullopt;
    };
}

}  // namespace zarvik
