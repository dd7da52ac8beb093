#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "platform/headless/InputReplayer.h"

namespace zarvik {

// `zarvik --replay FILE`: rebuilds the recorded start state in a fresh data directory (a
// temporary one, removed afterwards, or an empty --data-dir), plays the recorded touches at the
// fixed step frame by frame, and prints the final JSON dump on standard output.
// Status: 0 played, 2 the file is not a replay or the data directory is not fresh, 4 with
// --check-invariants when something that must always hold broke.
int RunReplay(const AppOptions& o);

class HeadlessGame;
// Plays a parsed replay in `dir`, a fresh data directory that exists (its files are written
// there first): frame by frame for its length, or `o.frames`, with `o`'s invariant checks. `atEnd`
// sees the game as it stands at the end (the dump to write) and gives the status it makes of the
// one it is handed. Status as RunReplay's.
int PlayReplay(ReplayRecord replay, const std::filesystem::path& dir, const AppOptions& o,
               const std::function<int(HeadlessGame& game, int status)>& atEnd);

// The data files a recording takes along: the saved game and its backup.
const std::vector<std::string>& ReplayDataFiles();

}  // namespace zarvik
