/*
 * Has the bot play a run over one or more launches and builds the claim from what was recorded.
 * All launches share one scratch directory, which is how a saved game passes from one to the next.
 * Each launch opens a session, captures its starting state, records an optional prelude and then
 * the bot's play, and closes. After the last one, the score and level are read from the run
 * history the game left in the directory.
 */
#include "server/verify/tool/BotClaim.h"

#include <sstream>

#include "app/HeadlessGame.h"
#include "app/ReplaySession.h"
#include "bot/BotDriver.h"
#include "core/RulesVersion.h"
#include "platform/AtomicFile.h"
#include "platform/ScratchDirectory.h"
#include "platform/headless/HeadlessScript.h"
#include "platform/headless/InputRecorder.h"
#include "platform/headless/ScriptRunner.h"
#include "save/SaveManager.h"
#include "ui/RunHistory.h"

namespace zarvik::server {

namespace fs = std::filesystem;

BotClaim::Result BotClaim::Play(uint64_t seed, const std::vector<Launch>& launches, const fs::path& scratchRoot,
                                const std::vector<uint8_t>& savedGame) {
    Result result;
    // Must outlive the launch loop, since the history is read from this directory at the end.
    ScratchDirectory scratch("bot-claim", scratchRoot);
    if (scratch.path().empty()) {
        result.error = "cannot make a scratch data directory";
        return result;
    }
    const fs::path dir = scratch.path();
    if (!savedGame.empty()) {
        std::string_view bytes(reinterpret_cast<const char*>(savedGame.data()), savedGame.size());
        if (auto err = AtomicFile::Write(dir / SaveManager::kFileName, bytes)) {
            result.error = *err;
            return result;
        }
    }
    RunClaim claim;
    claim.seed = seed;
    claim.rulesVersion = std::string(kRulesVersion);
    uint64_t frames = 0;
    bool ended = false;
    // Launches listed after the one in which the run ends are not played and add no recording.
    for (size_t i = 0; i < launches.size() && !ended; ++i) {
        const Launch& launch = launches[i];
        std::ostringstream text;
        {
            std::optional<ReplayStart> start;
            // The callback sets the preferences before capturing them, so the recording names the
            // state the game really starts from. TutorialDone at 1 is also what RankedStart
            // demands.
            GameSession session(dir.string(), seed, false, false, [&](PrefStore& prefs, const fs::path& data) {
                // A returning player's start, as the bot's own runs have it.
                if (!prefs.HasKey("TutorialDone")) prefs.SetInt("TutorialDone", 1);
                if (!prefs.HasKey("Intro")) prefs.SetInt("Intro", 1);
                // Puts the supplied saved game on offer at the first launch, which RankedStart
                // refuses for a run's first recording.
                if (i == 0 && !savedGame.empty()) prefs.SetInt(SaveManager::kSavedGameKey, 1);
                start = ReplayStart::Capture(seed, prefs.values(), data, ReplaySession::DataFiles());
            });
            if (!session.error.empty()) {
                result.error = session.error;
                return result;
            }
            FrameDriver& driver = *session.driver;
            InputRecorder recorder(text, *start);
            // Attached before the prelude so that the prelude's input is in the recording too; a
            // replay without it would take another course.
            driver.recorder = &recorder;
            if (!launch.prelude.empty()) {
                auto parsed = HeadlessScript::Parse(launch.prelude);
                HeadlessGame host(session);
                ScriptRunner runner(driver, host);
                if (parsed.error || runner.Run(parsed.commands, UINT64_MAX) != 0) {
                    result.error = "the prelude does not play: " + (parsed.error ? *parsed.error : runner.error());
                    return result;
                }
            }
            BotDriver bot(*session.world, seed, 1);
            bot.maxFramesPerGame = UINT64_MAX;  // a recorded bot abandons nothing: it could not replay
            driver.source = [&bot](Input&) { bot.Frame(); };
            // A launch with 0 frames gets what is left of the claim's bound: after one of 36000
            // frames, 864000 - 36000 = 828000.
            const uint64_t budget = launch.frames ? launch.frames : RunClaim::kMaxFrames - frames;
            while (recorder.frames() < budget && !ended) {
                driver.Frame();
                const RunHistory* history = RunHistory::instance();
                // The directory started without a history, so any entry in it is this run's. The
                // instance may be null, hence the test before it is used.
                ended = session.world->sceneName() == "LastScene" || (history && !history->entries().empty());
            }
            recorder.Finish();
            frames += recorder.frames();
            // The recorder and the bot are destroyed before the session that holds the driver, so
            // the driver must let go of both here.
            driver.recorder = nullptr;
            driver.source = nullptr;
        }
        // Taken once the block above has closed the session, so the next launch finds the
        // directory free.
        claim.recordings.push_back(text.str());
    }
    if (!ended) {
        result.error = "the bot's run did not end within its launches";
        return result;
    }
    // What the game recorded of the finished run is what its player's game claims.
    RunHistory::Contents history = RunHistory::Load(dir / RunHistory::kFileName);
    // Exactly one entry is expected from a fresh directory. None, or several, would leave the
    // claim's score and level in doubt.
    if (history.entries.size() != 1) {
        result.error = "the run history holds " + std::to_string(history.entries.size()) + " runs";
        return result;
    }
    claim.score = history.entries.front().score;
    claim.level = history.entries.front().level;
    claim.frames = static_cast<int64_t>(frames);
    // Set only here, so every earlier return leaves the claim empty and the error filled in.
    result.claim = std::move(claim);
    return result;
}

}  // namespace zarvik::server
