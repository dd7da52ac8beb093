// zarvik: play (default), --headless, --inspect-save, --screenshot; --help lists every option.
#include <chrono>
#include <iostream>

#include "AppOptions.h"
#include "BotRun.h"
#include "HeadlessGame.h"
#include "save/SaveInspector.h"

using namespace zarvik;

int main(int argc, char** argv) {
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

    uint64_t seed = o.seed.value_or(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    GameSession session(o.dataDir.value_or(""), seed, o.verbose);
    if (!session.error.empty()) std::cerr << "zarvik: " << session.error << " (playing without saving)\n";

    if (o.bot) {
        // The bot starts where a returning player does: the tutorial and the intro already seen.
        PrefStore& prefs = *session.prefs;
        if (!prefs.HasKey("TutorialDone")) prefs.SetInt("TutorialDone", 1);
        if (!prefs.HasKey("Intro")) prefs.SetInt("Intro", 1);
        session.world->LoadSceneNow("MainScene");
        return RunBotHeadless(session, o);
    }
    if (o.headless || o.script || o.dump) {
        HeadlessGame game(session);
        return game.Run(o);
    }
    // Until the window exists, playing runs the game headless and prints its summary.
    HeadlessGame game(session);
    return game.Run(o);
}
