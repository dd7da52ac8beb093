// zarvik: play (default), --headless, --bot, --replay, --inspect-save, --screenshot; --help lists every option.
#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <memory>

#include "AppOptions.h"
#include "BotRun.h"
#include "HeadlessGame.h"
#include "ReplayRun.h"
#include "ReplaySession.h"
#include "bot/BotDriver.h"
#include "flow/DailySeed.h"
#include "platform/ScratchDirectory.h"
#ifdef ZARVIK_HAVE_CURL
#include "frontend/curl/CurlTransport.h"
#endif
#include "platform/headless/FrameDriver.h"
#include "platform/headless/InputRecorder.h"
#include "save/SaveJsonPrinter.h"
#include "scenes/GameConfig.h"
#include "scenes/GameQueries.h"
#include "scenes/KeyTouches.h"
#include "scenes/MisTapGuard.h"
#include "scenes/ScreenForms.h"
#ifdef ZARVIK_HAVE_SDL
#include "WatchedRun.h"
#include "frontend/sdl/AssetPaths.h"
#include "frontend/sdl/SdlFrontEnd.h"
#endif

using namespace zarvik;

namespace {
constexpr double kDrainSeconds = 5;

// The replay's end line; a recording that could not be written fails a run that did not.
int FinishRecording(InputRecorder* recorder, int status) {
    if (!recorder) return status;
    recorder->Finish();
    if (!recorder->error().empty()) {
        std::cerr << "zarvik: " << recorder->error() << "\n";
        if (status == 0) status = 2;
    }
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails and is reported like a full disk, rather than ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::optional<int> exitCode;
    AppOptions o = AppOptions::Parse(argc, argv, exitCode);
    if (exitCode) return *exitCode;

    if (o.inspectSave) {
        auto r = InspectSave(*o.inspectSave);
        if (!r.error.empty()) {
            std::cerr << "zarvik: " << *o.inspectSave << ": " << r.error << "\n";
            return 1;
        }
        std::cout << r.json;
        return 0;
    }
    if (o.replay) return RunReplay(o);

    uint64_t seed = o.seed.value_or(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The daily start: everyone who plays today draws the same levels.
    if (o.daily) {
        const std::time_t now = std::time(nullptr);
        const std::optional<uint64_t> day = DailySeedOf(now);
        if (!day) {
            std::cerr << "zarvik: --daily: the clock (" << now
                      << " s) is outside the years 1 to 9999: cannot tell the day\n";
            return 2;
        }
        seed = *day;
    }
    std::optional<ReplayStart> recordStart;
    // The bot's data directory is scratch: its files need not survive a power cut. Without
    // --data-dir it is a directory of its own, so the bot never plays over the player's saved
    // game, history and records; where none can be made it plays without saving.
    const bool sync = !o.bot;
    std::string dataDir = o.dataDir.value_or("");
    std::unique_ptr<ScratchDirectory> botScratch;
    if (o.bot && !o.dataDir) {
        botScratch = std::make_unique<ScratchDirectory>("bot");
        dataDir = botScratch->path().string();
        if (dataDir.empty())
            std::cerr << "zarvik: cannot make a scratch directory for the bot (playing without saving)\n";
    }
    const bool saving = !botScratch || !dataDir.empty();
    const bool windowless = o.headless || o.script || o.dump;
    const bool window = !windowless && !o.screenshot;  // a real window is shown
#ifdef ZARVIK_HAVE_SDL
    // The menu's links to the outside, where the installed game's config names them; a window only,
    // so headless runs and replays play the same wherever they run.
    if (window)
        if (auto assets = AssetPaths::Find()) GameConfig::Load((*assets / "config" / "game.cfg").string());
#endif
    // The games service's server: the command line's, else the installed game's config (a window).
    GameSession::Online online;
    online.url = o.gamesService.value_or(window ? GameConfig::Get().gamesServiceUrl : "");
#ifdef ZARVIK_HAVE_CURL
    online.transport = [] { return std::make_unique<CurlTransport>(); };
#else
    if (!online.url.empty()) {
        std::cerr << "zarvik: this build has no network library (libcurl): the games service cannot be reached\n";
        if (o.gamesService) return 2;
        online.url.clear();
    }
#endif
    GameSession session(
        dataDir, seed, o.verbose, sync,
        [&](PrefStore& prefs, const std::filesystem::path& dir) {
            if (o.bot) {
                // The bot starts where a returning player does: the tutorial and the intro already seen.
                if (!prefs.HasKey("TutorialDone")) prefs.SetInt("TutorialDone", 1);
                if (!prefs.HasKey("Intro")) prefs.SetInt("Intro", 1);
            }
            // What the scene is about to read, so a replay can start from the same place anywhere.
            if (o.record) recordStart = ReplayStart::Capture(seed, prefs.values(), dir, ReplaySession::DataFiles());
        },
        saving, online);
    if (session.busy) {
        // Another game holds the directory: nothing of it was touched, and nothing will be.
        std::cerr << "zarvik: " << session.error << "\n";
#ifdef ZARVIK_HAVE_SDL
        if (window) SdlFrontEnd::ShowError(session.error);
#endif
        return 1;
    }
    if (!session.error.empty()) std::cerr << "zarvik: " << session.error << " (playing without saving)\n";

    std::unique_ptr<InputRecorder> recorder;
    if (o.record) {
        recorder = std::make_unique<InputRecorder>(std::filesystem::path(*o.record), *recordStart);
        if (!recorder->error().empty()) {
            std::cerr << "zarvik: " << recorder->error() << "\n";
            return 2;
        }
    }

    if (o.scene && *o.scene != "MainScene") session.world->LoadSceneNow(*o.scene);

    // Every runner below plays its frames through the session's driver. A player's (or a
    // script's) touches pass the mis-tap guard; the bot plays unguarded: its choices are its own.
    FrameDriver& driver = *session.driver;
    driver.recorder = recorder.get();
    if (!o.bot) driver.filter = MisTapGuard::FilterFrame;

    int status = 0;
#ifdef ZARVIK_HAVE_SDL
    if (o.screenshot) {
        // Offscreen: no window is needed; the script, if any, plays first. The picture is the
        // window's, so the pause panel's QUIT is drawn (nothing can be left from a picture).
        session.services->quit = [] {};
        HeadlessGame game(session);
        SdlFrontEnd front;
        std::vector<ScriptCommand> commands;
        if (o.script) {
            auto parsed = LoadScript(*o.script);
            if (parsed.error) {
                std::cerr << "zarvik: " << *o.script << ": " << *parsed.error << "\n";
                return 2;
            }
            commands = parsed.commands;
        }
        ScriptRunner runner(driver, game);
        if (!commands.empty()) {
            status = runner.Run(commands, o.frames.value_or(UINT64_MAX));
            if (status != 0) std::cerr << "zarvik: " << *o.script << ": " << runner.error() << "\n";
        }
        // A script has played its last frame already (a finger it holds is still down in it).
        int frames = static_cast<int>(o.script ? 0 : o.frames.value_or(60));
        // Laid out as a window of that size shows it: two columns side by side in a wide one.
        if (!front.Screenshot(driver, frames, *o.screenshot, o.width, o.height, ScreenForms::Of)) {
            // SdlFrontEnd has said why; a picture that cannot be written is a file named wrong, as
            // a dump or a recording that cannot be.
            return front.pictureUnwritten() ? 2 : 1;
        }
        status = game.DumpAtEnd(o.dump, status);
        return FinishRecording(recorder.get(), status);
    }
    if (!windowless) {
        // The window: a player's touches, or the bot's when --bot is given, through the same input.
        SdlFrontEnd front;
        SdlOptions so;
        so.maxFrames = o.frames.value_or(0);
        so.width = o.width;
        so.height = o.height;
        so.form = ScreenForms::Of;
        std::unique_ptr<BotDriver> bot;
        // The keys are a finger: they are the frame's source where the window's finger gave no
        // touch, so the guard and the recorder see them as any other.
        KeyTouches keys(*session.world);
        so.onKey = [&keys](const std::string& k) { keys.Press(k); };
        session.services->watchRun = WatchIn(front, *session.services);
        driver.source = [&keys](Input& in) { keys.Fill(in); };
        if (o.bot) {
            bot = std::make_unique<BotDriver>(*session.world, seed, o.games);
            if (session.runs) bot->stuckStops = true;  // its runs' recordings must replay
            if (o.daily && session.runs) bot->startWith = "daily";
            driver.source = [&bot](Input&) { bot->Frame(); };
        }
        status = front.Run(driver, so);
        session.services->watchRun = nullptr;  // the window that showed runs is gone
        if (session.client) session.client->Drain(kDrainSeconds);
        return FinishRecording(recorder.get(), status);
    }
#endif
    if (o.bot) {
        status = RunBotHeadless(session, o);
    } else {
        if (window) std::cerr << "zarvik: built without a window; running headless\n";
        HeadlessGame game(session);
        status = game.Run(o);
    }
    // A run without a window ends in a moment: what it told the games service gets a few
    // seconds to go (what does not, goes at the next launch).
    if (session.client) session.client->Drain(kDrainSeconds);
    return FinishRecording(recorder.get(), status);
}
