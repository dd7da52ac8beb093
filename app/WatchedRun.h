#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ReplaySession.h"
#include "platform/AudioBackend.h"
#include "platform/ComponentRef.h"
#include "platform/ScratchDirectory.h"
#include "platform/TextLabel.h"
#include "platform/headless/InputReplayer.h"
#include "frontend/sdl/SdlFrontEnd.h"

namespace zarvik {

class Button;

// A run's recording played in the window for the player to watch, as `--replay` plays it
// headless: the real board and pieces, in a world and a scratch data directory of their own (the
// player's saved run, history and records are never touched), with PAUSE, SLOWER, FASTER and
// LEAVE over the stats bar's row of buttons (Space pauses, Esc leaves, - and + change the speed).
// The bar is the window's finger's alone: it is out of the recorded game's reach while that game
// plays, so the recording's own touches press only what they pressed when it was played.
class WatchedRun : public ShownWorld {
public:
    // The speeds, in quarter frames a shown frame: 1/4x, 1/2x, 1x, 2x, 4x.
    static constexpr std::array<int, 5> kSpeeds{1, 2, 4, 8, 16};
    static constexpr size_t kNormal = 2;

    // The recording's text and what the bar says of it ("MRSMITH 1234"); none, and why, when it
    // does not play.
    static std::unique_ptr<WatchedRun> Make(const std::string& recording, const std::string& title, AudioBackend* audio,
                                            std::string& error);

    World& world() override { return replay_->world(); }
    bool Frame() override;
    void Key(const std::string& name) override;

    void Pause();
    void Slower();
    void Faster();
    void Leave() { left_ = true; }
    bool paused() const { return paused_; }
    size_t speed() const { return speed_; }
    bool over() const { return replay_->replayer().done(); }
    std::string SpeedText() const;

private:
    WatchedRun() : scratch_("watch") {}
    void BuildBar();
    void Relabel();

    ScratchDirectory scratch_;
    std::unique_ptr<ReplaySession> replay_;
    ObjectRef bar_;
    ComponentRef<Button> pause_, slower_, faster_, leave_;
    ComponentRef<TextLabel> caption_;
    std::string title_;
    size_t speed_ = kNormal;
    int quarters_ = 0;  // frames owed, in quarters
    bool paused_ = false;
    bool left_ = false;
};

// What Services::watchRun does where `front` shows the game: a recording that reads is shown in
// the window from its next frame on.
std::function<std::optional<std::string>(const std::string&, const std::string&)> WatchIn(SdlFrontEnd& front,
                                                                                          Services& services);

}  // namespace zarvik
