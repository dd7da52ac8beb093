#pragma once
#include "AppOptions.h"
#include "HeadlessGame.h"

namespace zarvik {

// `zarvik --bot --games N --seed S --headless`: the bot plays N games at a fixed step as fast as
// the machine allows, then prints one JSON summary.
int RunBotHeadless(GameSession& session, const AppOptions& o);

}  // namespace zarvik
