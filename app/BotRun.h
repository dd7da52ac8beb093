#pragma once
#include "AppOptions.h"
#include "HeadlessGame.h"

namespace zarvik {

// `zarvik --bot --games N --seed S --headless`: the bot plays N games at a fixed step as fast as
// the machine allows, then prints one JSON summary (and writes the dump when --dump asks).
// With a recorder on the session's frame driver every frame's touches are recorded; a recorded
// bot never abandons a stuck game (that shortcut is no touch and could not be replayed): bound
// such a run with --frames.
int RunBotHeadless(GameSession& session, const AppOptions& o);

}  // namespace zarvik
